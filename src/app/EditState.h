#pragma once
// Which groups of edit fields the user began changing, and the texts the panes
// showed when the record was displayed (compared by the save pipeline).

#include <QString>

namespace tagmoor {

struct EditState {
    bool basicInfoChange = false;
    bool cameraInfoChange = false;
    bool gpsInfoChange = false;

    // Audio pane.
    QString oldTitleStr, oldSubtitleStr, oldAlbumStr, oldArtistStr, oldAlbumArtistStr,
        oldCopyrightStr, oldReleaseYearStr, oldCommentStr, oldComposerStr, oldCreateDateStr,
        oldRecordDateStr, oldPublisherStr, oldBandStr, oldLyricStr;
    // Video pane.
    QString oldMovieDeviceMake, oldMovieDeviceModel, oldMovieDeviceSoftware, oldMovieTitle,
        oldMovieAlbumArtist, oldMovieArtist, oldMovieMake, oldMovieModel, oldMovieProducer,
        oldMovieCreatedDate, oldMovieShootDate, oldMoviePublisher, oldMovieCopyright,
        oldMovieKeywords, oldMovieDescription;
    // Photo edit panel.
    QString oldImageDescStr, oldKeywordStr, oldCameraMakeStr, oldCameraModeStr, oldCameraDateStr,
        oldGpsDateStr, oldGpsTimeStr, oldGpsAitStr, oldGpsLatiStr, oldGpsLongtStr;

    // Clears the three change flags.
    void clearFlags() { basicInfoChange = cameraInfoChange = gpsInfoChange = false; }
};

} // namespace tagmoor
