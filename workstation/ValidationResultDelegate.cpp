/*
 * Paints and measures the result list's cells itself. The code cell gets a red or green light,
 * chosen by IsVErrorRole, before its text. Each cell is filled with the highlight when selected,
 * else the window colour. The size hint measures the row's message wrapped to the message column's
 * current width, read from the header, so both cells of a row ask for the same height. The lights
 * are fetched once, in the constructor.
 */
#include "workstation/ValidationResultDelegate.h"

#include "workstation/LightPictures.h"
#include "workstation/ValidationResultModel.h"

#include <QHeaderView>
#include <QPainter>

TValidationResultDelegate::TValidationResultDelegate(const QHeaderView* Header, QObject* Parent)
    : QStyledItemDelegate(Parent), FHeader(Header), FRedLight(RedLightPicture()),
      FGreenLight(GreenLightPicture()) {}

void TValidationResultDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                      const QModelIndex& Index) const {
    const bool selected = Option.state & QStyle::State_Selected;
    const QPalette& palette = Option.palette;
    Painter->save();
    Painter->fillRect(Option.rect, selected ? palette.highlight() : palette.window());
    Painter->setPen(selected ? palette.color(QPalette::HighlightedText)
                             : palette.color(QPalette::WindowText));
    Painter->setFont(Option.font);
    QRect text = Option.rect;
    if (Index.column() == TValidationResultModel::CodeColumn) {
        const bool vError = Index.data(TValidationResultModel::IsVErrorRole).toBool();
        const QPixmap& light = vError ? FRedLight : FGreenLight;
        // The light sits 3 px in and 2 px down, and the code starts after it; a 16-pixel light
        // puts the text at left + 21.
        Painter->drawPixmap(Option.rect.left() + 3, Option.rect.top() + 2, light);
        text.setLeft(Option.rect.left() + light.width() + LightGap);
    }
    Painter->drawText(text, TextFlags, Index.data(Qt::DisplayRole).toString());
    Painter->restore();
}

QSize TValidationResultDelegate::sizeHint(const QStyleOptionViewItem& Option,
                                          const QModelIndex& Index) const {
    // Both columns answer the message's height, so the row takes it whatever column is asked.
    const int width = FHeader->sectionSize(TValidationResultModel::MessageColumn);
    const QModelIndex message = Index.siblingAtColumn(TValidationResultModel::MessageColumn);
    QString text = message.data(Qt::DisplayRole).toString();
    // An empty message is measured as a single space, so its row keeps one line's height.
    if (text.isEmpty())
        text = QStringLiteral(" ");
    const QRect bounds =
        Option.fontMetrics.boundingRect(QRect(0, 0, qMax(width, 1), 100000), TextFlags, text);
    // The width is that of the column being asked about; the height is the message's plus 3.
    return {FHeader->sectionSize(Index.column()), bounds.height() + 3};
}
