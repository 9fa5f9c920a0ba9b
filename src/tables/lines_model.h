#pragma once

#include "ui/text.h"

#include <QAbstractListModel>
#include <string>
#include <vector>

// Presents a core table's lines to a list view, so that the table stays the only copy.
class ModeleLignes : public QAbstractListModel
{
public:
    ModeleLignes(const std::vector<std::string>& lignes, QObject* parent)
        : QAbstractListModel(parent), lignes_(lignes)
    {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(lignes_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The table may have been loaded behind the view's back: never read past its end.
        if (role != Qt::DisplayRole || index.row() < 0 ||
            static_cast<std::size_t>(index.row()) >= lignes_.size())
            return {};
        return VersQ(lignes_[static_cast<std::size_t>(index.row())]);
    }

    // After any change to the table.
    void Recharge()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const std::vector<std::string>& lignes_;
};
