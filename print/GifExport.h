#pragma once

#include <QByteArray>
#include <QImage>

// One page of the printed copy as a GIF image. GIF holds at most 256 colours; a page with more
// (the greys and pinks of its smoothed text edges) keeps them all a little coarser, so that the
// image differs from the page by a shade or two at most.
class TGifExport {
public:
    // The image's bytes. Raises EInOutError when it cannot be encoded.
    static QByteArray Gif(const QImage& Page);
};
