/*
 * A two-column table model over a TValidationScreenErrorList that it holds by reference. Append
 * and Clear bracket their changes to the list in Qt's insert and reset notifications so that
 * attached views follow. data reads the row's detail: the code column shows the code, the message
 * column the message with its line endings cleaned, and the description role gives the light's
 * meaning. IsVErrorRole tells the delegate which light to draw.
 */
#include "workstation/ValidationResultModel.h"

#include "controls/FormText.h"
#include "workstation/ValidationScreenErrorList.h"

TValidationResultModel::TValidationResultModel(TValidationScreenErrorList& List, QObject* Parent)
    : QAbstractTableModel(Parent), FList(List) {}

void TValidationResultModel::Append(std::string_view Code, std::string_view Message,
                                    std::string_view Tag, bool StopsLodgement) {
    // The new row always goes at the end, at the index equal to the current count, and is
    // announced before the detail is created.
    const int row = FList.Count();
    beginInsertRows({}, row, row);
    TValidationScreenErrorDetail& detail = FList.NewDetail();
    detail.Code = Code;
    detail.Message = Message;
    detail.Tag = Tag;
    detail.StopsLodgement = StopsLodgement;
    endInsertRows();
}

void TValidationResultModel::Clear() {
    beginResetModel();
    FList.Clear();
    endResetModel();
}

QString TValidationResultModel::DisplayMessage(std::string_view Message) {
    // Some edits end their message with a carriage return; inside a message one breaks the line.
    QString text = FromFormText(Message);
    // CRLF is replaced first so that it becomes one break, not two. "A\rB" becomes "A\nB", and
    // "Bad value\r\n" ends as "Bad value" once the trailing breaks are chopped.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), '\n');
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QString TValidationResultModel::LightMeaning(bool StopsLodgement) {
    return StopsLodgement ? tr("V error: must be corrected before lodgement")
                          : tr("Warning: does not affect lodgement");
}

int TValidationResultModel::rowCount(const QModelIndex& Parent) const {
    // A valid parent has no children, which keeps the table flat under the tree view.
    return Parent.isValid() ? 0 : FList.Count();
}

int TValidationResultModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : ColumnCount;
}

QVariant TValidationResultModel::data(const QModelIndex& Index, int Role) const {
    const TValidationScreenErrorDetail* detail = FList.Items(Index.row());
    // A row with no detail gives an empty value for every role.
    if (!detail)
        return {};
    switch (Role) {
    case Qt::DisplayRole:
    // The accessible text equals the displayed text, so the code cell's name is its code.
    case Qt::AccessibleTextRole:
        return Index.column() == CodeColumn ? FromFormText(detail->Code)
                                            : DisplayMessage(detail->Message);
    case Qt::AccessibleDescriptionRole:
        return LightMeaning(detail->StopsLodgement);
    case IsVErrorRole:
        return detail->StopsLodgement;
    default:
        return {};
    }
}

QVariant TValidationResultModel::headerData(int Section, Qt::Orientation Orientation,
                                            int Role) const {
    if (Orientation != Qt::Horizontal)
        return {};
    if (Role == Qt::DisplayRole)
        return Section == CodeColumn ? tr("Error No") : tr("Description");
    // The code header is centred, and the description header is left-aligned and centred
    // vertically.
    if (Role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Section == CodeColumn ? Qt::AlignCenter
                                                         : Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}
