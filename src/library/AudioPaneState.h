#pragma once
// What the audio detail pane shows for a record: information lines, editable
// field texts, artwork, the file to play, and the old-value strings captured
// when it was filled. The window binds its widgets to this.

#include <QImage>
#include <QString>

namespace tagmoor::library {

struct AudioPaneState {
    // A pane never filled: its fields and old-value strings hold the empty text,
    // not an absent one, as the controller's old values do at start, so that a
    // batch save over rows of the other kind leaves these files' tags alone.
    AudioPaneState()
    {
        for (QString *text : {&title, &subtitle, &album, &artist, &albumArtist, &copyright, &releaseYear,
                              &comments, &composer, &createdDate, &recordDate, &publisher, &band, &lyricist,
                              &genre, &disc, &lyrics, &oldGenreStr, &oldDiscStr, &oldLyricsStr,
                              &oldTitleStr, &oldSubtitleStr, &oldAlbumStr, &oldArtistStr, &oldAlbumArtistStr,
                              &oldCopyrightStr, &oldReleaseYearStr, &oldCommentStr, &oldComposerStr,
                              &oldCreateDateStr, &oldRecordDateStr, &oldPublisherStr, &oldBandStr, &oldLyricStr})
            *text = QString(QLatin1String(""));
    }

    // Information lines.
    QString fileNameLine, modifiedDateLine, fileSizeLine, locationLine, kindLine, channelsLine,
        durationLine, bitrateLine, sampleRateLine, createdDateLine;

    // Editable fields.
    QString title, subtitle, album, artist, albumArtist /* the track number */, copyright,
        releaseYear, comments, composer, createdDate, recordDate, publisher, band /* the album artist */, lyricist,
        genre, disc, lyrics;

    // Artwork well: the record's picture, or the placeholder named here.
    QImage artwork;
    QString artworkPlaceholder;  // "artworkimage" when there is no artwork
    bool artworkReplaced = false; // a picture was dropped on the well since the pane was filled
    QString playerPath;

    // Old-value strings (comments and composer: the record's own values, null when absent).
    QString oldTitleStr, oldSubtitleStr, oldAlbumStr, oldArtistStr, oldAlbumArtistStr,
        oldCopyrightStr, oldReleaseYearStr, oldCommentStr, oldComposerStr, oldCreateDateStr,
        oldRecordDateStr, oldPublisherStr, oldBandStr, oldLyricStr, oldGenreStr, oldDiscStr, oldLyricsStr;
};

// Copies the information lines (not the field texts) of one pane state into another.
inline void copyPaneLines(const AudioPaneState &from, AudioPaneState &to)
{
    for (QString AudioPaneState::*line :
         {&AudioPaneState::fileNameLine, &AudioPaneState::modifiedDateLine, &AudioPaneState::fileSizeLine,
          &AudioPaneState::locationLine, &AudioPaneState::kindLine, &AudioPaneState::channelsLine,
          &AudioPaneState::durationLine, &AudioPaneState::bitrateLine, &AudioPaneState::sampleRateLine,
          &AudioPaneState::createdDateLine})
        to.*line = from.*line;
}

// Copies the captured old-value strings into the controller's edit state
// (any struct with fields of the same names).
template <class EditState>
void copyAudioOldValues(const AudioPaneState &pane, EditState &edit)
{
    edit.oldTitleStr = pane.oldTitleStr;
    edit.oldSubtitleStr = pane.oldSubtitleStr;
    edit.oldAlbumStr = pane.oldAlbumStr;
    edit.oldArtistStr = pane.oldArtistStr;
    edit.oldAlbumArtistStr = pane.oldAlbumArtistStr;
    edit.oldCopyrightStr = pane.oldCopyrightStr;
    edit.oldReleaseYearStr = pane.oldReleaseYearStr;
    edit.oldCommentStr = pane.oldCommentStr;
    edit.oldComposerStr = pane.oldComposerStr;
    edit.oldCreateDateStr = pane.oldCreateDateStr;
    edit.oldRecordDateStr = pane.oldRecordDateStr;
    edit.oldPublisherStr = pane.oldPublisherStr;
    edit.oldBandStr = pane.oldBandStr;
    edit.oldLyricStr = pane.oldLyricStr;
}

} // namespace tagmoor::library
