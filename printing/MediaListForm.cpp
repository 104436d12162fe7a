/*
 * Lets the user pick one paper size in a modal dialog and returns its row. WaehlePapier creates
 * the form, sets its texts, fills the list, runs it and reads the selection only after acceptance.
 * The returned index counts in the order of Namen, so the caller can use it on its own list.
 */
#include "MediaListForm.h"

#include "LangList.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr std::int32_t TextOk = 1100006;
constexpr std::int32_t TextAbbrechen = 1100007;
constexpr std::int32_t TextPapierformat = 100530;
} // namespace

TfrmMediaList::TfrmMediaList(QWidget* Parent)
    : QDialog(Parent)
    , lstMedia(new QListWidget(this))
    , btnOk(new QPushButton(this))
    , btnCancel(new QPushButton(this))
{
    btnOk->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstMedia, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click selects the row before it accepts, so Auswahl finds the clicked size.
    connect(lstMedia, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    LoadResourceStrings(nullptr);
}

void TfrmMediaList::LoadResourceStrings(const TLangList* Texts)
{
    // A null Texts and an id whose text is empty both end in the default, so no label stays blank.
    const auto text = [Texts](std::int32_t Id, const QString& Vorgabe) {
        const QString t = Texts ? Texts->getRes(Id) : QString();
        return t.isEmpty() ? Vorgabe : t;
    };
    setWindowTitle(text(TextPapierformat, QStringLiteral("Papierformat")));
    btnOk->setText(text(TextOk, QStringLiteral("OK")));
    btnCancel->setText(text(TextAbbrechen, QStringLiteral("Abbrechen")));
}

void TfrmMediaList::SetNamen(const QStringList& Namen)
{
    lstMedia->clear();
    lstMedia->addItems(Namen);
}

int TfrmMediaList::Auswahl() const
{
    // The list keeps Qt's single selection, so front() is the only selected row.
    const QList<QListWidgetItem*> gewaehlt = lstMedia->selectedItems();
    return gewaehlt.isEmpty() ? -1 : lstMedia->row(gewaehlt.front());
}

namespace MediaNames {

int WaehlePapier(QWidget* Parent, const QStringList& Namen, const TLangList* Texts)
{
    TfrmMediaList form(Parent);
    form.LoadResourceStrings(Texts);
    form.SetNamen(Namen);
    return form.exec() == QDialog::Accepted ? form.Auswahl() : -1;
}

} // namespace MediaNames
