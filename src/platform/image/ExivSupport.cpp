/*
 * Sets up Exiv2 for the process and wraps the library calls that parse or read back an image.
 * openExiv2 makes sure the set-up has run, then turns bytes into an image with its metadata
 * loaded; decodeXmpInto swaps that image's XMP for a packet, and exiv2Bytes copies out its I/O
 * content. Exceptions caught while opening or decoding become a null pointer or false.
 */
#include "platform/image/ExivSupport.h"

#include "platform/Log.h"

#include <mutex>

namespace tagmoor::image {

namespace {

void logHandler(int level, const char *message)
{
    const QString text = QString::fromUtf8(message).trimmed();
    if (level >= Exiv2::LogMsg::error)
        qCWarning(lcImage).noquote() << "exiv2:" << text;
    else
        qCInfo(lcImage).noquote() << "exiv2:" << text;
}

// The XMP toolkit is shared by all threads: Exiv2 takes this lock around it.
void lockXmp(void *data, bool lock)
{
    // Must be the recursive_mutex that ensureExiv2 registers. Being recursive, it can be locked
    // again by the thread that already holds it.
    auto *mutex = static_cast<std::recursive_mutex *>(data);
    if (lock)
        mutex->lock();
    else
        mutex->unlock();
}

} // namespace

void ensureExiv2()
{
    static std::once_flag once;
    // Static because Exiv2 keeps the pointer and locks through it long after this call has
    // returned.
    static std::recursive_mutex xmpMutex;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize(lockXmp, &xmpMutex);
        Exiv2::enableBMFF(true);
        // Exiv2's warnings come by the hundred for damaged files: errors only.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::error);
        Exiv2::LogMsg::setHandler(logHandler);
    });
}

std::unique_ptr<Exiv2::Image> openExiv2(const QByteArray &bytes, QString *error)
{
    ensureExiv2();
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("empty file");
        return nullptr;
    }
    try {
        Exiv2::BasicIo::AutoPtr io(new Exiv2::MemIo(reinterpret_cast<const Exiv2::byte *>(bytes.constData()),
                                                    long(bytes.size())));
        auto image = Exiv2::ImageFactory::open(io);
        if (!image.get())
            return nullptr;
        image->readMetadata();
        // Ownership moves from Exiv2's AutoPtr to the unique_ptr; without release() both would
        // delete the image.
        return std::unique_ptr<Exiv2::Image>(image.release());
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        qCDebug(lcImage) << "exiv2 cannot read:" << e.what();
    } catch (...) {
        if (error)
            *error = QStringLiteral("unknown Exiv2 failure");
    }
    return nullptr;
}

bool decodeXmpInto(Exiv2::Image &image, const QByteArray &packet)
{
    try {
        // Cleared before parsing, so the old XMP is gone even when the packet turns out malformed.
        image.xmpData().clear();
        return Exiv2::XmpParser::decode(image.xmpData(), packet.toStdString()) == 0;
    } catch (const std::exception &e) {
        qCDebug(lcImage) << "XMP packet:" << e.what();
        return false;
    }
}

QByteArray exiv2Bytes(Exiv2::Image &image)
{
    Exiv2::BasicIo &io = image.io();
    if (io.open() != 0)
        return {};
    const long size = long(io.size());
    QByteArray bytes;
    if (size > 0) {
        bytes.resize(size);
        io.seek(0, Exiv2::BasicIo::beg);
        // A short read gives an empty array rather than a truncated image.
        const long got = io.read(reinterpret_cast<Exiv2::byte *>(bytes.data()), size);
        if (got != size)
            bytes.clear();
    }
    io.close();
    return bytes;
}

QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace tagmoor::image
