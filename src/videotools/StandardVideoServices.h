#pragma once
// The real services of the video tools, owned together: exports through the
// media layer's sessions, facts and frames of the sources, GIFs from the
// image layer.

#include "videotools/AssetVideoMedia.h"
#include "videotools/ImageGifEncoder.h"
#include "videotools/SessionVideoExporter.h"
#include "videotools/VideoTool.h"

namespace tagmoor::videotools {

class StandardVideoServices
{
public:
    // The services with the given file viewer; 0 exports at once: the default bound.
    VideoToolServices services(FileViewer *viewer, int maxConcurrentExports = 0)
    {
        return {&m_exporter, &m_media, &m_gif, viewer, maxConcurrentExports};
    }

private:
    SessionVideoExporter m_exporter;
    AssetVideoMedia m_media;
    ImageGifEncoder m_gif;
};

} // namespace tagmoor::videotools
