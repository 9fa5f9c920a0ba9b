#pragma once

#include <QHeaderView>
#include <QStringList>

class QStandardItemModel;

// A row of column titles standing on its own above a list, its captions and section widths set
// from the form. The sections neither sort nor resize.
class EnTete : public QHeaderView
{
    Q_OBJECT
    Q_PROPERTY(QStringList titres READ Titres WRITE setTitres)
    // The sections' widths in pixels, in the order of the titles.
    Q_PROPERTY(QStringList largeurs READ Largeurs WRITE setLargeurs)
public:
    explicit EnTete(QWidget* parent = nullptr);

    QStringList Titres() const;
    void setTitres(const QStringList& titres);
    QStringList Largeurs() const;
    void setLargeurs(const QStringList& largeurs);

private:
    QStandardItemModel* titres_;
    QStringList largeurs_;
};
