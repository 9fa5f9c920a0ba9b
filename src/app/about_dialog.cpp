#include "app/about_dialog.h"
#include "ui_about_dialog.h"

#include "ui/dialog.h"
#include "ui/pictures.h"

#include <QPushButton>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TAboutBox>())
{
    ui_->setupUi(this);
    BordureDialogue(this);
    TailleFixe(this);
    ui_->icone->setPixmap(ImageProgramme(87, 103));
    // "Ok" is also the cancel button: Escape closes the box through it.
    connect(ui_->boutonOk, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutBox::~TAboutBox() = default;
