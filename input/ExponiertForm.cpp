/*
 * Lays out the exposed-site inputs beside a sketch and links them to a presenter that holds the
 * decisions. An entry goes from an edit or button to the presenter, which stores it and reports
 * back through OnStateChanged; ShowState then copies the presenter's state into the controls. The
 * constructor builds the controls without texts, and Init supplies the project data, the presenter
 * and the texts. Captions are kept with their text ids, so the page can be relabelled later.
 */
#include "ExponiertForm.h"
#include "InputMessages.h"
#include "InputWidgets.h"
#include "NumericEdit.h"
#include "ProjectData.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A hill is an even triangle with its peak at x = 16 between feet at 2 and 30; the other kind
// rises from 2 to 18 and drops upright there.
QIcon KindIcon(bool Hill)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 90, 40), 2));
    p.setBrush(QColor(120, 170, 90));
    if (Hill)
        p.drawPolygon(QPolygonF{QPointF(2, 28), QPointF(16, 8), QPointF(30, 28)});
    else
        p.drawPolygon(QPolygonF{QPointF(2, 28), QPointF(18, 8), QPointF(18, 28)});
    return QIcon(pixmap);
}
} // namespace

TExponiertForm::TExponiertForm(QWidget* Owner)
    : TMainPage(Owner)
{
    setObjectName(QStringLiteral("ExponiertForm"));
    auto* left = new QWidget(this);
    left->setFixedWidth(360);
    auto* grid = new QGridLayout(left);
    // Records the label with its text id; LoadResourceStrings fills in the words later, because no
    // text source is known before Init.
    const auto label = [&](std::int32_t id) {
        auto* l = new QLabel(left);
        FLabels.emplace_back(l, id);
        return l;
    };
    int row = 0;
    grid->addWidget(label(100047), row++, 0, 1, 2);
    btnKuppenUndKaemme = new QToolButton(left);
    btnKlippenUndSpruenge = new QToolButton(left);
    auto* group = new QButtonGroup(left);
    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {btnKuppenUndKaemme, btnKlippenUndSpruenge}) {
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setIconSize(QSize(32, 32));
        b->setIcon(KindIcon(b == btnKuppenUndKaemme));
        group->addButton(b);
        bar->addWidget(b);
    }
    bar->addStretch();
    grid->addLayout(bar, row++, 0, 1, 2);
    grid->addWidget(label(100048), row++, 0, 1, 2);
    // The label and its edit share one grid row, so row advances only with the second addWidget.
    const auto edit = [&](std::int32_t labelId, double min, double max) {
        auto* e = new TNumericEdit(min, max, 0, QStringLiteral(" m"), left);
        QLabel* l = label(labelId);
        l->setBuddy(e);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row++, 1);
        return e;
    };
    editEffektiveHoehe = edit(100051, 0, 1500);
    // Both signs are accepted here; the presenter turns a positive length into its negative.
    edittatsaechlicheLaengeLuv = edit(100052, -1000, 1000);
    pnlLaengeLe = new QWidget(left);
    auto* lee = new QHBoxLayout(pnlLaengeLe);
    lee->setContentsMargins(0, 0, 0, 0);
    QLabel* leeLabel = label(100053);
    edittatsaechlicheLaengeLee = new TNumericEdit(0, 1500, 0, QStringLiteral(" m"), pnlLaengeLe);
    // The label helper made it a child of the left column; as a child of pnlLaengeLe it is hidden
    // together with its edit.
    leeLabel->setParent(pnlLaengeLe);
    leeLabel->setBuddy(edittatsaechlicheLaengeLee);
    lee->addWidget(leeLabel);
    lee->addWidget(edittatsaechlicheLaengeLee);
    grid->addWidget(pnlLaengeLe, row++, 0, 1, 2);
    editHorizontalerAbstand = edit(100054, 0, 1500);
    grid->setRowStretch(row, 1);

    imageExponiertTyp = new TPictureLabel(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left);
    layout->addWidget(imageExponiertTyp, 1);
}

TExponiertForm::~TExponiertForm() = default;

QString TExponiertForm::Text(std::int32_t Id) const
{
    return InputMessages::Text(FContext.Texts, Id);
}

void TExponiertForm::Init(QWidget* TabSheet, const TPageContext& Context)
{
    EmbedInto(TabSheet);
    FContext = Context;
    FPresenter = std::make_unique<TExponiertPresenter>(Context.Project->getExponierteLage(),
                                                       Context.Project->getHausparameter());
    // The callbacks must be in place before FPresenter->Init below, which already fires both of
    // them.
    FPresenter->OnStateChanged = [this] { ShowState(); };
    FPresenter->OnParameterChanged = [this] {
        if (OnParameterChanged)
            OnParameterChanged();
    };
    TExponiertPresenter* p = FPresenter.get();
    connect(btnKuppenUndKaemme, &QToolButton::clicked, this, [p] { p->actKuppenUndKaemme(); });
    connect(btnKlippenUndSpruenge, &QToolButton::clicked, this, [p] { p->actKlippenUndSpruenge(); });
    // The cast cuts towards zero, so 12.7 would be stored as 12.
    editEffektiveHoehe->OnValueChanged = [p](double v) {
        p->SetEffektiveHoehe(static_cast<std::int32_t>(v));
    };
    edittatsaechlicheLaengeLuv->OnValueChanged = [p](double v) {
        p->SetLaengeLuv(static_cast<std::int32_t>(v));
    };
    edittatsaechlicheLaengeLee->OnValueChanged = [p](double v) {
        p->SetLaengeLee(static_cast<std::int32_t>(v));
    };
    editHorizontalerAbstand->OnValueChanged = [p](double v) {
        p->SetHorizontalerAbstand(static_cast<std::int32_t>(v));
    };
    LoadResourceStrings();
    FPresenter->Init();
}

void TExponiertForm::LoadResourceStrings()
{
    for (const auto& [label, id] : FLabels)
        label->setText(Text(id));
    btnKuppenUndKaemme->setToolTip(Text(100049));
    btnKlippenUndSpruenge->setToolTip(Text(100050));
}

void TExponiertForm::NotifyChange()
{
    // There is no presenter before Init, and the call then does nothing.
    if (FPresenter)
        FPresenter->NotifyChange();
}

void TExponiertForm::HausParameterChanged()
{
    // The building height enters the factor.
    if (FPresenter)
        FPresenter->actCalcTopographieBeiwert();
}

void TExponiertForm::ShowState()
{
    const TExponiertPresenter::TAnsicht& s = FPresenter->State();
    btnKuppenUndKaemme->setChecked(s.Typ == elKuppe);
    btnKlippenUndSpruenge->setChecked(s.Typ == elKlippe);
    pnlLaengeLe->setVisible(s.LeeVisible);
    editEffektiveHoehe->SetValueQuietly(s.EffektiveHoehe);
    edittatsaechlicheLaengeLuv->SetValueQuietly(s.LaengeLuv);
    edittatsaechlicheLaengeLee->SetValueQuietly(s.LaengeLee);
    editHorizontalerAbstand->SetValueQuietly(s.HorizontalerAbstand);
    // The picture is loaded again only when its name changes, since this method runs after every
    // entry that alters the record.
    if (s.Bild != FBildName) {
        FBildName = s.Bild;
        imageExponiertTyp->SetPicture(InputWidgets::LoadPicture(FBildName));
    }
}
