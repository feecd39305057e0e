#pragma once
// Writes audio fields into a file in its own format through TagLib: ID3v2.3
// for AIFF and WAV (plus RIFF INFO for WAV), Vorbis comments for FLAC, Ogg
// Vorbis and Opus, iTunes items for MP4 audio, ASF attributes for WMA, and
// the generic property map elsewhere. Used where the export to M4A cannot
// hold the source's streams, and for the FLAC writers.

#include "writers/ArtworkEncoding.h"
#include "writers/PaneEdits.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tagmoor::writers {

class CarriedTagBytes;

struct NativeTagEdit {
    // Fields to set; an empty text removes the field.
    QList<QPair<AudioField, QString>> texts;
    // A new front cover, when set.
    std::optional<EncodedArtwork> artwork;
};

class NativeTagWriter
{
public:
    virtual ~NativeTagWriter() = default;
    // Applies the edit to the file in place; false (error set) when TagLib cannot write it.
    virtual bool applyEdit(const QString &path, const NativeTagEdit &edit, QString *error) = 0;
    // Removes every tag and picture; false when the file cannot be written.
    virtual bool stripAll(const QString &path, QString *error) = 0;
    // Writes source with the edit applied at copy, where an empty temporary
    // file stands; false (error set) on failure. By default a plain copy of
    // source replaces that file and applyEdit then changes it.
    virtual bool writeEditedCopy(const QString &source, const QString &copy, const NativeTagEdit &edit, QString *error);
};

class TagLibNativeWriter : public NativeTagWriter
{
public:
    bool applyEdit(const QString &path, const NativeTagEdit &edit, QString *error) override;
    bool stripAll(const QString &path, QString *error) override;
    // FLAC copies are written in one pass (writeFlacTagCopy); other files as by default.
    bool writeEditedCopy(const QString &source, const QString &copy, const NativeTagEdit &edit,
                         QString *error) override;

private:
    bool saveEdit(const QString &path, const NativeTagEdit &edit, const CarriedTagBytes &carried, QString *error,
                  bool *isWav);
    bool stripTags(const QString &path, QString *error);
};

} // namespace tagmoor::writers
