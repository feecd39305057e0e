// The update check: version comparison, reading the server's answer from
// memory, and the whole check against a server on the loopback address.
#include "app/AppDelegate.h"
#include "app/OnlineSettings.h"
#include "app/RecordingServices.h"
#include "app/UpdateChecker.h"
#include "platform/PlistNesting.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tagmoor;

namespace {

// Builds update answers in memory, as XML and as hand-made binary property lists, and feeds them
// to the version comparison, the answer parser and the nesting bound. The later tests put such
// answers on a small local HTTP server and run a real UpdateChecker against it, blocking in an
// event loop until its finished signal arrives. The last test goes through AppDelegate instead,
// with the server's address stored as the update URL, and looks at which window each outcome
// opens. A canned answer must be set with serve() before the check that should receive it is
// started.
QByteArray plistXml(const QString &dictBody)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\"><dict>%1</dict></plist>\n")
        .arg(dictBody)
        .toUtf8();
}

// The key is spelled lastestVersion because that is the spelling the parser reads; a corrected
// spelling here would make each answer count as one without a version. Both texts go into the XML
// unescaped, so a version or notes holding < or & would change the document. The default notes
// begin with a star, which later gives an empty first line.
QByteArray answer(const QString &version, const QString &notes = QStringLiteral("*Fix A*Fix B"))
{
    return plistXml(QStringLiteral("<key>lastestVersion</key><string>%1</string>"
                                   "<key>WhatsNew</key><string>%2</string>")
                        .arg(version, notes));
}

// Serves one canned HTTP answer per connection on 127.0.0.1, or none at all.
class LoopbackServer
{
public:
    LoopbackServer()
    {
        // Port 0 lets the system choose a free port, so test runs side by side do not collide.
        // url() asks the server for the port and is therefore valid as soon as the constructor has
        // returned.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // readyRead can fire with only part of a request, so the bytes are gathered until
                // the blank line that ends the HTTP header. m_request is not cleared between
                // connections: request() starts with the first request the server received.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    if (!m_request.contains("\r\n\r\n") || m_silent)
                        return;
                    socket->write("HTTP/1.1 " + m_status + "\r\nContent-Type: application/xml\r\nContent-Length: "
                                  + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                    // disconnectFromHost() lets the bytes already written go out before it closes,
                    // so even the body of more than 1 MB is not cut off here.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    void serve(const QByteArray &status, const QByteArray &body)
    {
        m_status = status;
        m_body = body;
        m_silent = false;
    }
    // The connection is still accepted and the request read, but no reply follows, so the client
    // sees a hanging server and not a refused connection. The next serve() ends the silence.
    void staySilent() { m_silent = true; }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/product/tagmoorVersion.plist").arg(m_server.serverPort())); }
    const QByteArray &request() const { return m_request; }

private:
    QTcpServer m_server;
    QByteArray m_status = "200 OK";
    QByteArray m_body;
    QByteArray m_request;
    bool m_silent = false;
};

// Turns the asynchronous check into a blocking call. The lambda is tied to the local loop, so the
// connection goes away when the function returns, and a later call with the same checker cannot
// reach the dead outcome and ended variables.
UpdateOutcome check(UpdateChecker &checker, const QUrl &url)
{
    UpdateOutcome outcome;
    bool ended = false;
    QEventLoop loop;
    QObject::connect(&checker, &UpdateChecker::finished, &loop, [&](const UpdateOutcome &o) {
        outcome = o;
        ended = true;
        loop.quit();
    });
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    checker.checkServerVersion(url);
    // The checker may report finished from inside checkServerVersion(). A quit() given before
    // exec() has no effect, so entering the loop then would wait out the full 15 seconds.
    if (!ended)
        loop.exec();
    EXPECT_TRUE(ended) << "the check never ended";
    return outcome;
}

} // namespace

TEST(UpdateChecker, VersionsCompareNumericallyPartByPart)
{
    struct Case {
        const char *first, *second;
        int expected;
    };
    // Parts compare as numbers: 1.2.10 is above 1.2.9, though as text it would sort below. Missing
    // parts count as 0, so 1.2 equals 1.2.0, trailing letters in a part are dropped, and a part
    // too large for a 64-bit integer must still come out as the larger one.
    const Case cases[] = {
        {"1.2.10", "1.2.9", 1}, {"2.0", "1.9.1", 1},   {"1.3.0", "1.2.10", 1}, {"2.0.1", "2.0.0", 1},
        {"1.2", "1.2.0", 0},    {"1.2.0", "1.2", 0},   {"0.1.0", "0.1.0", 0},  {"1.9", "1.10", -1},
        {"", "0.1.0", -1},      {"1.2b3", "1.2", 0},   {"abc", "0", 0},        {" 3.0 ", "2.99.99", 1},
        {"99999999999999999999999.0", "1.0", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " vs " + c.second);
        const int got = compareVersions(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1 before comparing.
        EXPECT_EQ((got > 0) - (got < 0), c.expected);
        // CompareOneString answers true only when the first version is strictly newer; equal
        // versions give false.
        EXPECT_EQ(CompareOneString(QString::fromLatin1(c.first), QString::fromLatin1(c.second)), c.expected > 0);
    }
    // The installed version is the program's own, not 0.
    EXPECT_EQ(programVersion(), QStringLiteral(TAGMOOR_TEST_VERSION));
    EXPECT_EQ(UpdateChecker().currentVersion(), programVersion());
}

TEST(UpdateChecker, AnswersAreReadFromMemoryAndCheckedBeforeUse)
{
    const std::optional<UpdateAnswer> good = parseUpdateAnswer(answer(QStringLiteral("2.0.1")));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->latestVersion, QStringLiteral("2.0.1"));
    // Star, Fix A, star, Fix B: two lines after an empty first line; markup stays text.
    EXPECT_EQ(releaseNotesText(good->releaseNotes), QStringLiteral("\nFix A\nFix B"));
    EXPECT_EQ(releaseNotesText(QStringLiteral("<b>bold</b>*x")), QStringLiteral("<b>bold</b>\nx"));

    // Missing notes read as none; the version is required and must be text.
    const auto noNotes = parseUpdateAnswer(plistXml(QStringLiteral("<key>lastestVersion</key><string>1.0</string>")));
    ASSERT_TRUE(noNotes);
    EXPECT_TRUE(noNotes->releaseNotes.isEmpty());

    // The version in this document is valid, so the nesting is the only reason left to refuse it.
    // The oversized case below works the same way: its version is 9.0, and notes of
    // kMaxUpdateAnswerBytes characters plus the surrounding XML pass the limit.
    QByteArray deepXml = "<plist version=\"1.0\"><dict><key>lastestVersion</key><string>9</string><key>x</key>";
    for (int i = 0; i < 5000; ++i)
        deepXml += "<array>";
    for (int i = 0; i < 5000; ++i)
        deepXml += "</array>";
    deepXml += "</dict></plist>";
    const struct {
        const char *what;
        QByteArray bytes;
    } broken[] = {
        {"empty", {}},
        {"not a plist", "<html><body>Not found</body></html>"},
        {"an array", "<plist version=\"1.0\"><array><string>2.0</string></array></plist>"},
        {"no version", plistXml(QStringLiteral("<key>WhatsNew</key><string>x</string>"))},
        {"version is a number", plistXml(QStringLiteral("<key>lastestVersion</key><integer>3</integer>"))},
        {"blank version", plistXml(QStringLiteral("<key>lastestVersion</key><string>  </string>"))},
        {"over 1 MB", answer(QStringLiteral("9.0"), QString(kMaxUpdateAnswerBytes, u'x'))},
        {"nested 5000 deep", deepXml},
    };
    for (const auto &b : broken) {
        SCOPED_TRACE(b.what);
        QString error;
        EXPECT_FALSE(parseUpdateAnswer(b.bytes, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(UpdateChecker, BinaryPropertyListsAreBoundedBeforeParsing)
{
    const auto bytes = [](std::initializer_list<int> values) {
        QByteArray b;
        for (int v : values)
            b += char(v);
        return b;
    };
    // A binary list of the given objects (object 0 at the top), offsets of two
    // bytes, references of one.
    const auto bplist = [&](const QList<QByteArray> &objects) {
        // The layout is an 8-byte header, the objects, the offset table and a 32-byte trailer. For
        // nested(3) the five objects start at 8, 11, 13, 15 and 17, and the table starts at 18.
        QByteArray b = "bplist00";
        QList<int> offsets;
        for (const QByteArray &object : objects) {
            offsets << int(b.size());
            b += object;
        }
        const int table = int(b.size());
        for (int offset : offsets)
            b += bytes({offset >> 8, offset & 0xFF});
        QByteArray trailer(32, '\0');
        // Numbers in the trailer are big-endian. Bytes 6 and 7 give the width of an offset and of
        // a reference, byte 15 is the low end of the object count, and bytes 30 and 31 are the low
        // end of the table position. The bytes left at zero make object 0 the top one.
        trailer[6] = 2;
        trailer[7] = 1;
        trailer[15] = char(objects.size());
        trailer[30] = char(table >> 8);
        trailer[31] = char(table & 0xFF);
        return b + trailer;
    };
    // {"a": [[[...]]]} with depth arrays.
    const auto nested = [&](int depth) {
        // Object 0 is a dictionary whose single key is object 1 and whose value is object 2. The
        // array made in round i is object 2 + i and refers to object 3 + i; the last one is empty
        // and ends the chain. The string literal is split because the letter a would otherwise be
        // read as part of the hex escape.
        QList<QByteArray> objects{QByteArray("\xD1\x01\x02", 3), QByteArray("\x51" "a", 2)};
        for (int i = 0; i < depth; ++i)
            objects << (i == depth - 1 ? QByteArray("\xA0", 1) : bytes({0xA1, 3 + i}));
        return bplist(objects);
    };
    EXPECT_TRUE(plistNestsAtMost(nested(10), 32));
    EXPECT_FALSE(plistNestsAtMost(nested(200), 32));
    // An array that holds itself.
    EXPECT_FALSE(plistNestsAtMost(bplist({QByteArray("\xD1\x01\x02", 3), QByteArray("\x51" "a", 2),
                                          bytes({0xA1, 2})}),
                                  32));
    // A reference past the last object, and an offset table outside the bytes.
    EXPECT_FALSE(plistNestsAtMost(bplist({QByteArray("\xD1\x01\x09", 3), QByteArray("\x51" "a", 2)}), 32));
    QByteArray outside = nested(3);
    // The second byte from the end is the high byte of the table position. nested(3) is 60 bytes
    // long with its table at 18, or 0x0012; the change makes that 0x7F12, or 32530, far beyond the
    // data.
    outside[outside.size() - 2] = char(0x7F);
    EXPECT_FALSE(plistNestsAtMost(outside, 32));
    EXPECT_FALSE(plistNestsAtMost("bplist00", 32));

    // What passes the bound reaches the parser: the version is missing, nothing worse.
    QString error;
    EXPECT_FALSE(parseUpdateAnswer(nested(10), &error));
    EXPECT_EQ(error, QStringLiteral("the answer names no version"));
    EXPECT_FALSE(parseUpdateAnswer(nested(20000), &error));
    EXPECT_EQ(error, QStringLiteral("the answer is no property list"));
}

TEST(UpdateChecker, ChecksAgainstALoopbackServer)
{
    LoopbackServer server;
    UpdateChecker checker(QStringLiteral("2.0.0"));
    checker.setCheckUpdate(true);

    server.serve("200 OK", answer(QStringLiteral("2.0.1")));
    UpdateOutcome outcome = check(checker, server.url());
    EXPECT_EQ(outcome.kind, UpdateOutcome::Kind::UpdateAvailable);
    EXPECT_EQ(outcome.latestVersion, QStringLiteral("2.0.1"));
    EXPECT_EQ(outcome.releaseNotes, QStringLiteral("\nFix A\nFix B"));
    EXPECT_TRUE(server.request().startsWith("GET /product/tagmoorVersion.plist "));

    // With 2.0.0 installed, 2.0 is the same version because the missing part counts as 0, so no
    // update is offered.
    server.serve("200 OK", answer(QStringLiteral("2.0")));
    EXPECT_EQ(check(checker, server.url()).kind, UpdateOutcome::Kind::UpToDate);

    // The first case carries a well-formed answer with a newer version, so it fails only if the
    // HTTP status is respected.
    const struct {
        const char *what;
        QByteArray status, body;
    } failures[] = {
        {"HTTP error", "500 Internal Server Error", answer(QStringLiteral("9.0"))},
        {"not found", "404 Not Found", "<html>gone</html>"},
        {"not a dictionary", "200 OK", "<plist><array/></plist>"},
        {"missing version", "200 OK", plistXml(QStringLiteral("<key>WhatsNew</key><string>x</string>"))},
        {"over 1 MB", "200 OK", QByteArray(kMaxUpdateAnswerBytes + 10, 'x')},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.what);
        server.serve(f.status, f.body);
        outcome = check(checker, server.url());
        EXPECT_EQ(outcome.kind, UpdateOutcome::Kind::Failed);
        EXPECT_FALSE(outcome.error.isEmpty());
    }

    // A server that never answers is given up at the time limit.
    server.staySilent();
    // The limit has to run out well before the 15-second guard in check(), or the helper would
    // report a check that never ended.
    checker.setTimeLimit(300);
    outcome = check(checker, server.url());
    EXPECT_EQ(outcome.kind, UpdateOutcome::Kind::Failed);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("in time"))) << outcome.error.toStdString();

    // Plain HTTP is for this machine only; other schemes are refused before any request.
    for (const char *url : {"http://example.com/v.plist", "ftp://127.0.0.1/v.plist", "file:///tmp/v.plist", "nonsense"}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(check(checker, QUrl(QString::fromLatin1(url))).kind, UpdateOutcome::Kind::Failed);
    }
}

TEST(UpdateChecker, WindowsFollowWhoAskedAndTheURLIsASetting)
{
    // Declared first so that the folder outlives the services and the AppDelegate that use it.
    QTemporaryDir home;
    RecordingServices recording(home.path());
    AppDelegate app(recording.services());
    app.awakeFromNib();
    app.applicationDidFinishLaunching();
    LoopbackServer server;

    // The built-in address until one is stored; an unusable stored one is ignored.
    EXPECT_EQ(OnlineSettings::load(recording.defaults).updateUrl, onlineaddress::updateDocument().toString());
    recording.defaults.setValue(onlinekey::updateUrl, QStringLiteral("http://example.com/x"));
    EXPECT_EQ(OnlineSettings::load(recording.defaults).updateUrl, onlineaddress::updateDocument().toString());
    OnlineSettings settings;
    // Plain HTTP is accepted here because the address is on this machine, while the example.com
    // address above was ignored.
    settings.updateUrl = server.url().toString();
    ASSERT_TRUE(settings.store(recording.defaults));
    EXPECT_EQ(OnlineSettings::load(recording.defaults), settings);

    // Call this straight after starting a check, with no event processing in between. It connects
    // only after the check has begun, so a finished signal sent earlier would be missed and the
    // loop would run until its 15-second timer.
    const auto waitForCheck = [&app] {
        QEventLoop loop;
        QObject::connect(&app.updateChecker(), &UpdateChecker::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(15000, &loop, &QEventLoop::quit);
        loop.exec();
    };

    // Equal versions asked by the user: the no-update window.
    server.serve("200 OK", answer(programVersion()));
    app.CheckforUpdateAction();
    waitForCheck();
    EXPECT_TRUE(app.updateWindow().noUpdateVisible);
    EXPECT_FALSE(app.updateWindow().updateVisible);
    app.ClickOkAction();

    // A newer version: the update window with the texts filled in; Download opens the product page.
    server.serve("200 OK", answer(QStringLiteral("99.0.1")));
    app.CheckforUpdateAction();
    waitForCheck();
    ASSERT_TRUE(app.updateWindow().updateVisible);
    EXPECT_EQ(app.updateWindow().newVersionLine, QStringLiteral("Brisvane Tagmoor 99.0.1 is available."));
    EXPECT_EQ(app.updateWindow().currentVersionLine,
              QStringLiteral("You are using %1 version. Would you like to download it now?").arg(programVersion()));
    app.ClickGoDownloadAction();
    EXPECT_FALSE(app.updateWindow().updateVisible);
    EXPECT_TRUE(recording.viewer.requests().contains(QStringLiteral("url: ") + onlineaddress::productPage().toString()));

    // A broken answer asked for by the user says so; at start it shows nothing.
    server.serve("500 Internal Server Error", {});
    app.CheckforUpdateAction();
    waitForCheck();
    EXPECT_TRUE(app.updateWindow().failureVisible);
    EXPECT_FALSE(app.updateWindow().failureText.isEmpty());
    app.ClickOkAction();

    // The settings object still holds the server's address, so storing it again keeps the checks
    // at start on the local server.
    settings.checkUpdatesAtStart = true;
    ASSERT_TRUE(settings.store(recording.defaults));
    app.checkForUpdatesAtStart();
    waitForCheck();
    // The failure window was open a moment ago, so this also depends on ClickOkAction() having
    // closed it.
    EXPECT_FALSE(app.updateWindow().failureVisible);
    server.serve("200 OK", answer(programVersion()));
    app.checkForUpdatesAtStart();
    waitForCheck();
    EXPECT_FALSE(app.updateWindow().noUpdateVisible);
}
