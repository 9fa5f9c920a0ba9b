#include "app/about_dialog.h"

#include "ui/dialog.h"

#include "ui/pictures.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("A propos de Tessaro"));
    BordureDialogue(this);
    setFixedSize(373, 276);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setFixedSize(351, 201);

    auto* icone = new QLabel(panel);
    icone->setObjectName(QStringLiteral("ProgramIcon"));
    icone->setPixmap(ImageProgramme(87, 103));
    icone->setFixedSize(87, 103);
    icone->setAlignment(Qt::AlignCenter);
    auto* produit = new QLabel(QStringLiteral("Varnel Budget"), panel);
    produit->setObjectName(QStringLiteral("ProductName"));
    QFont gras = produit->font();
    gras.setBold(true);
    produit->setFont(gras);
    auto* version = new QLabel(QStringLiteral("Version 1.0"), panel);
    version->setObjectName(QStringLiteral("Version"));
    auto* commentaire = new QLabel(QStringLiteral("Gestion de budget personnel."), panel);
    commentaire->setObjectName(QStringLiteral("Comments"));
    commentaire->setWordWrap(true);

    auto* grille = new QGridLayout(panel);
    grille->setContentsMargins(12, 12, 12, 12);
    grille->addWidget(icone, 0, 0, 2, 1);
    grille->addWidget(produit, 0, 1);
    grille->addWidget(version, 1, 1);
    grille->addWidget(commentaire, 2, 0, 1, 2);

    // "Ok" is also the cancel button: Escape closes the box through it.
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* colonne = new QVBoxLayout(this);
    colonne->addWidget(panel, 0, Qt::AlignHCenter);
    colonne->addWidget(ok, 0, Qt::AlignHCenter);
}
