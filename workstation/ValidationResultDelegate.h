#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

class QHeaderView;

// Draws and measures the rows of the Validation screen's result list: in the first column the
// light (red for a V-edit, green for anything else) and the code, in the second the message,
// both word-wrapped. A row is as tall as its message wrapped to the message column's width
// (read from Header), plus 3 pixels.
class TValidationResultDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    TValidationResultDelegate(const QHeaderView* Header, QObject* Parent = nullptr);

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

    // Space between the light and the code.
    static constexpr int LightGap = 5;

private:
    const QHeaderView* FHeader;
    QPixmap FRedLight;
    QPixmap FGreenLight;

    static constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
};
