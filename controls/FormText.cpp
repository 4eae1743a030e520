/*
 * Converts between Qt strings and the Windows-1252 bytes of form text. When the toolkit has no
 * such codec, each function falls back to Latin-1, which maps code points up to 0xFF straight to
 * bytes.
 */
#include "controls/FormText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr char Encoding[] = "windows-1252";

} // namespace

std::string ToFormText(const QString& Text) {
    QStringEncoder encoder(Encoding);
    if (!encoder.isValid())
        return Text.toLatin1().toStdString();
    const QByteArray bytes = encoder.encode(Text);
    return bytes.toStdString();
}

QString FromFormText(std::string_view Text) {
    const QByteArray bytes(Text.data(), static_cast<qsizetype>(Text.size()));
    QStringDecoder decoder(Encoding);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

std::optional<unsigned char> ToFormChar(QChar Char) {
    // Stateless, so each call converts one character on its own.
    QStringEncoder encoder(Encoding, QStringConverter::Flag::Stateless);
    if (!encoder.isValid()) {
        // Latin-1 has no single byte for a code point above 0xFF.
        if (Char.unicode() > 0xFF)
            return std::nullopt;
        return static_cast<unsigned char>(Char.unicode());
    }
    const QByteArray bytes = encoder.encode(QString(Char));
    // A converter may substitute '?' for a character it cannot map instead of flagging it.
    if (encoder.hasError() || bytes.size() != 1 || (bytes[0] == '?' && Char != u'?'))
        return std::nullopt;
    return static_cast<unsigned char>(bytes[0]);
}
