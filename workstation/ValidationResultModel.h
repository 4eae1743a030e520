#pragma once

#include <string_view>

#include <QAbstractTableModel>

class TValidationScreenErrorList;

// The Validation screen's results as rows of two columns, "Error No" (the code) and
// "Description" (the message). The rows are the positions of the screen's error list: every
// change to the list goes through the model, so the two never differ. Each cell's accessible
// description says in words what the row's light says in colour.
class TValidationResultModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn { CodeColumn = 0, MessageColumn = 1, ColumnCount = 2 };
    enum TRole { IsVErrorRole = Qt::UserRole + 1 };

    TValidationResultModel(TValidationScreenErrorList& List, QObject* Parent = nullptr);

    // Appends a result to the list and a row to the model.
    void Append(std::string_view Code, std::string_view Message, std::string_view Tag,
                bool StopsLodgement);
    // Empties the list and the model.
    void Clear();

    // The message as shown: line breaks inside kept, those at its end dropped.
    static QString DisplayMessage(std::string_view Message);
    // What the light of a result means, in words: a screen reader reads it where a sighted user
    // sees red (a result that stops lodgement) or green.
    static QString LightMeaning(bool StopsLodgement);

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;

private:
    TValidationScreenErrorList& FList;
};
