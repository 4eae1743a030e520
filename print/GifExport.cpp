#include "print/GifExport.h"

#include "base/Exceptions.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <gif_lib.h>

namespace {

[[noreturn]] void fail(int Error) {
    const char* reason = GifErrorString(Error);
    throw EInOutError(std::string("The GIF image cannot be encoded: ") +
                      (reason ? reason : "unknown error " + std::to_string(Error)));
}

void check(int Result, const GifFileType& Gif) {
    if (Result != GIF_OK)
        fail(Gif.Error);
}

// The encoder's output: appended to the byte array the encoder was opened with.
int append(GifFileType* Gif, const GifByteType* Bytes, int Count) {
    static_cast<QByteArray*>(Gif->UserData)->append(reinterpret_cast<const char*>(Bytes), Count);
    return Count;
}

struct TGifClose {
    void operator()(GifFileType* Gif) const { EGifCloseFile(Gif, nullptr); }
};

struct TMapFree {
    void operator()(ColorMapObject* Map) const { GifFreeMapObject(Map); }
};

// The image's colour table as GIF stores it: a power of two of entries, at least two, the ones
// past the image's own colours black and unused.
std::unique_ptr<ColorMapObject, TMapFree> colourMap(const QList<QRgb>& Table) {
    const int bits = GifBitSize(std::max<int>(int(Table.size()), 2));
    std::vector<GifColorType> colours(std::size_t(1) << bits, GifColorType{0, 0, 0});
    for (qsizetype i = 0; i < Table.size(); ++i)
        colours[std::size_t(i)] = {GifByteType(qRed(Table[i])), GifByteType(qGreen(Table[i])),
                                   GifByteType(qBlue(Table[i]))};
    std::unique_ptr<ColorMapObject, TMapFree> map(
        GifMakeMapObject(int(colours.size()), colours.data()));
    if (!map)
        fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    return map;
}

constexpr int MostColours = 256;

// A colour with each channel cut to its top 8 - Shift bits, spread back over 0 to 255 so that
// black and white stay black and white.
QRgb coarse(QRgb Colour, int Shift) {
    const int top = 255 >> Shift;
    const auto cut = [&](int Channel) {
        return ((Channel >> Shift) * 255 + top / 2) / top;
    };
    return qRgb(cut(qRed(Colour)), cut(qGreen(Colour)), cut(qBlue(Colour)));
}

// The page in at most 256 colours. A page of text has more: every grey of the smoothed edges of
// black text and every pink of the red warning's, 511 in all. Each channel then loses its lowest
// bits, one at a time, until the colours fit: for such a page one bit, so that no pixel is off by
// more than a step or two of 255, where the fixed palette of a general conversion keeps six
// greys and a dither would speckle the paper.
QImage indexed(const QImage& Page) {
    const QImage page = Page.convertToFormat(QImage::Format_RGB32);
    std::unordered_map<QRgb, int> index; // each colour of the page -> its palette entry
    for (int y = 0; y < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            index.emplace(line[x], 0);
    }
    QList<QRgb> palette;
    for (int shift = 0; shift < 8; ++shift) {
        std::unordered_map<QRgb, int> entries;
        palette.clear();
        for (auto& [colour, entry] : index) {
            const auto [at, added] = entries.emplace(coarse(colour, shift), int(palette.size()));
            if (added)
                palette << at->first;
            entry = at->second;
        }
        if (palette.size() <= MostColours)
            break;
    }
    QImage result(page.size(), QImage::Format_Indexed8);
    result.setColorTable(palette);
    for (int y = 0; y < page.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        uchar* to = result.scanLine(y);
        for (int x = 0; x < page.width(); ++x)
            to[x] = uchar(index.at(from[x]));
    }
    return result;
}

} // namespace

QByteArray TGifExport::Gif(const QImage& Page) {
    if (Page.isNull())
        throw EInOutError("The GIF image cannot be encoded: the page has no picture");
    const QImage page = indexed(Page);
    const auto map = colourMap(page.colorTable());

    QByteArray encoded;
    int error = E_GIF_SUCCEEDED;
    std::unique_ptr<GifFileType, TGifClose> gif(EGifOpen(&encoded, append, &error));
    if (!gif)
        fail(error);
    const int width = page.width();
    const int height = page.height();
    check(EGifPutScreenDesc(gif.get(), width, height, map->BitsPerPixel, 0, map.get()), *gif);
    check(EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr), *gif);
    for (int y = 0; y < height; ++y)
        // The encoder takes the line as writable but only reads it.
        check(EGifPutLine(gif.get(), const_cast<GifPixelType*>(page.constScanLine(y)), width),
              *gif);
    // Closing writes the trailer and frees the encoder whatever it returns.
    if (EGifCloseFile(gif.release(), &error) != GIF_OK)
        fail(error);
    return encoded;
}
