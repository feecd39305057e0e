#include "platform/export/Mp3TagWriter.h"

#include "platform/export/FileOperations.h"
#include "platform/export/Id3Mend.h"
#include "platform/export/TemporaryOutput.h"

namespace tagmoor::media {

Mp3TagResult writeMp3Copy(const QString &source, const QString &output, const Mp3TagRequest &request, bool replace)
{
    TemporaryOutput temp(output);
    if (!temp.isValid())
        return {false, temp.error()};
    const FileResult copied = copyFile(source, temp.path(), true);
    if (!copied.ok)
        return {false, copied.error};
    {
        Id3TagFile tag(temp.path());
        if (!tag.isLinked())
            return {false, QStringLiteral("The copy could not be opened for tagging.")};
        tag.strip();
        tag.clear();
        for (const auto &[frame, text] : request.frames)
            tag.addTextFrame(frame, text);
        if (!request.picture.isEmpty())
            tag.addPictureFrame(request.picture);
        tag.setPadding(false);
        tag.setUnsync(false);
        if (!tag.updateAsId3v2())
            return {false, QStringLiteral("The ID3v2 tag could not be written.")};
    }
    QString error;
    if (!mendId3Utf16(temp.path(), &error))
        return {false, error};
    if (!temp.commit(replace))
        return {false, temp.error()};
    return {true, {}};
}

} // namespace tagmoor::media
