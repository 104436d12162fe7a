/*
 * Builds a light editor window with two groups and carries values both ways between its controls
 * and the presenter. Edits, sliders and check boxes pass user input to the presenter through
 * handlers bound to a group index, and the presenter writes it to that group's light. In the other
 * direction, FillGroup asks the presenter for a light's values and puts them into the controls
 * without triggering those handlers, so showing a value does not change the light. The readout
 * edits have to exist before the groups are created, because CreateGroup places them beside the
 * first group's sliders.
 */
#include "GrafikDebugForm.h"

#include "SysUtils.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {
// A number edit that takes only numbers and hands the value over when it is left (or Enter is
// pressed); left with an unfinished text it shows the light's value again.
class TFloatEdit : public QLineEdit
{
public:
    explicit TFloatEdit(QWidget* parent)
        : QLineEdit(parent)
    {
        // Owned by the edit as its Qt child, so the pointer captured in the handler below lives as
        // long as the edit does.
        auto* validator = new QDoubleValidator(this);
        validator->setNotation(QDoubleValidator::ScientificNotation);
        setValidator(validator);
        setAlignment(Qt::AlignRight);
        connect(this, &QLineEdit::editingFinished, this, [this, validator] {
            bool ok = false;
            // Parses with the validator's own locale, so a decimal separator the validator accepts
            // is understood here too. A result that is infinite or not a number is dropped without
            // a commit.
            const double value = validator->locale().toDouble(text(), &ok);
            if (ok && std::isfinite(value) && OnCommit)
                OnCommit(value);
        });
    }

    // Both callbacks are set after construction and may be empty, hence the test before each call.
    std::function<void(double)> OnCommit;
    std::function<void()> OnRevert;

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        // The base class goes first because it emits editingFinished for an acceptable text, which
        // commits the value. Only a text that is still unacceptable afterwards, such as an empty
        // one or "1e", is reverted.
        QLineEdit::focusOutEvent(event);
        if (!hasAcceptableInput() && OnRevert)
            OnRevert();
    }
};

QSlider* NewSlider(QWidget* parent, int Maximum, bool Ticks)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    // QSlider clamps to this range, so a light's value above Maximum shows as the end position.
    slider->setRange(0, Maximum);
    slider->setTickPosition(Ticks ? QSlider::TicksBelow : QSlider::NoTicks);
    return slider;
}

QLineEdit* NewReadoutEdit(QWidget* parent, const char* Name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(Name));
    edit->setFixedWidth(60);
    return edit;
}
} // namespace

TGrafikDebugForm::TGrafikDebugForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("GrafikDebugForm"));
    setFixedSize(470, 502);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    auto* toolBar = new QToolBar(this);
    FToolButton1 = new QToolButton(toolBar);
    FToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    FToolButton1->setText(QStringLiteral("1"));
    FToolButton2 = new QToolButton(toolBar);
    FToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    FToolButton2->setText(QStringLiteral("2"));
    toolBar->addWidget(FToolButton1);
    toolBar->addWidget(FToolButton2);
    layout->addWidget(toolBar);

    // Created before CreateGroup(0), which moves each readout from the form into the group box
    // beside its slider. A null pointer there means "no readout", and the slider would take the
    // full width.
    FEditCutOff1 = NewReadoutEdit(this, "editCutOff1");
    FEditExponent1 = NewReadoutEdit(this, "editExponent1");
    FEditLinAtt1 = NewReadoutEdit(this, "editLinAtt1");
    FEditConstAtt1 = NewReadoutEdit(this, "editConstAtt1");
    FEditQuadAtt1 = NewReadoutEdit(this, "editQuadAtt1");
    CreateGroup(0, QStringLiteral("Licht 1"));
    CreateGroup(1, QStringLiteral("Licht 2"));
    layout->addWidget(FGroups[0].Box);
    layout->addWidget(FGroups[1].Box);
}

// Lays out one group on a four-column grid: labels in column 0, edits or a slider from column 1, a
// readout in column 3. The handlers capture Index by value, so the same code serves both lights.
// The prefix keeps object names distinct: the first group has JvValidateEditL1Px and
// TrackBarL1SpotCutOff, the second has L2 in their place.
void TGrafikDebugForm::CreateGroup(int Index, const QString& Title)
{
    TLightGroup& g = FGroups[static_cast<std::size_t>(Index)];
    const QString prefix = QStringLiteral("L%1").arg(Index + 1);
    g.Box = new QGroupBox(Title, this);
    auto* grid = new QGridLayout(g.Box);
    grid->setVerticalSpacing(2);

    const char axes[] = {'x', 'y', 'z'};
    const auto addEdits = [&](std::array<QLineEdit*, 3>& edits, int row, const QString& label, char kind,
                              const std::function<void(int, double)>& commit) {
        grid->addWidget(new QLabel(label, g.Box), row, 0);
        for (int axis = 0; axis < 3; ++axis) {
            auto* edit = new TFloatEdit(g.Box);
            edit->setObjectName(QStringLiteral("JvValidateEdit%1%2%3")
                                    .arg(prefix)
                                    .arg(QLatin1Char(kind))
                                    .arg(QLatin1Char(axes[axis])));
            // The commit parameter refers to a temporary that ends with the addEdits call, so the
            // handler must hold a copy; a captured reference would dangle by the time the user
            // edits.
            edit->OnCommit = [commit, axis](double value) { commit(axis, value); };
            // Rereads the whole group from the light, not just this axis.
            edit->OnRevert = [this, Index] { FillGroup(Index); };
            edits[static_cast<std::size_t>(axis)] = edit;
            grid->addWidget(edit, row, axis + 1);
        }
    };
    addEdits(g.Position, 0, QStringLiteral("Position"), 'P',
             [this, Index](int axis, double value) { FPresenter.PositionEdited(Index, axis, value); });
    addEdits(g.Direction, 1, QStringLiteral("Direction"), 'D',
             [this, Index](int axis, double value) { FPresenter.DirectionEdited(Index, axis, value); });

    const auto addSlider = [&](QSlider*& slider, int row, const QString& label, const char* name, int maximum,
                               bool ticks, QLineEdit* readout, const std::function<void(int)>& moved) {
        grid->addWidget(new QLabel(label, g.Box), row, 0);
        slider = NewSlider(g.Box, maximum, ticks);
        slider->setObjectName(QStringLiteral("TrackBar%1%2").arg(prefix, QLatin1String(name)));
        // Connected after NewSlider has set the range, so building the window sends nothing to the
        // presenter. From here on valueChanged also fires when code calls setValue.
        connect(slider, &QSlider::valueChanged, this, moved);
        grid->addWidget(slider, row, 1, 1, readout ? 2 : 3);
        if (readout) {
            readout->setParent(g.Box);
            grid->addWidget(readout, row, 3);
        }
    };
    const bool first = Index == 0;
    addSlider(g.SpotCutOff, 2, QStringLiteral("SpotCutOff"), "SpotCutOff",
              TGrafikDebugPresenter::MaxSpotCutOff, false, first ? FEditCutOff1 : nullptr,
              [this, Index](int position) { FPresenter.SpotCutOffMoved(Index, position); });
    addSlider(g.SpotExponent, 3, QStringLiteral("SpotExponent"), "SpotExponent",
              TGrafikDebugPresenter::MaxSpotExponent, true, first ? FEditExponent1 : nullptr,
              [this, Index](int position) { FPresenter.SpotExponentMoved(Index, position); });
    addSlider(g.LinAtt, 4, QStringLiteral("Lin Att"), "LinAtt", TGrafikDebugPresenter::MaxAttenuation, true,
              first ? FEditLinAtt1 : nullptr,
              [this, Index](int position) { FPresenter.LinAttMoved(Index, position); });
    addSlider(g.ConstAtt, 5, QStringLiteral("Const Att"), "ConstAtt", TGrafikDebugPresenter::MaxAttenuation,
              true, first ? FEditConstAtt1 : nullptr, [this, Index](int position) {
                  // A text comes back only when the first light was changed, so the second group's
                  // slider leaves this readout alone.
                  if (const std::optional<QString> text = FPresenter.ConstAttMoved(Index, position))
                      FEditConstAtt1->setText(*text);
              });
    addSlider(g.QuadAtt, 6, QStringLiteral("Quad Att"), "QuadAtt", TGrafikDebugPresenter::MaxAttenuation,
              true, first ? FEditQuadAtt1 : nullptr,
              [this, Index](int position) { FPresenter.QuadAttMoved(Index, position); });

    g.Enabled = new QCheckBox(QStringLiteral("enabled"), g.Box);
    g.Enabled->setObjectName(QStringLiteral("CheckBox%1Enabled").arg(prefix));
    connect(g.Enabled, &QCheckBox::toggled, this,
            [this, Index](bool checked) { FPresenter.ShiningChecked(Index, checked); });
    grid->addWidget(g.Enabled, 7, 1);
}

void TGrafikDebugForm::FillGroup(int Index)
{
    TLightGroup& g = FGroups[static_cast<std::size_t>(Index)];
    const TLightEditorValues values = FPresenter.Values(Index);
    g.Box->setEnabled(values.Enabled);
    // The controls keep their last contents, but the disabled box also disables its children.
    if (!values.Enabled)
        return;
    // Same axis order as in CreateGroup (x, y, z), so one index addresses both the value and its
    // edit.
    const std::array<double, 3> position{values.Position.x, values.Position.y, values.Position.z};
    const std::array<double, 3> direction{values.Direction.x, values.Direction.y, values.Direction.z};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // setText does not emit editingFinished, so the edits need no signal blocker.
        g.Position[axis]->setText(SysUtils::FloatToStr(position[axis]));
        g.Direction[axis]->setText(SysUtils::FloatToStr(direction[axis]));
    }
    const auto show = [](QSlider* slider, int position) {
        // Without the blocker the rounded position would go back to the light: a linear
        // attenuation of 0.125 shows as 12, and valueChanged would then store 0.12.
        const QSignalBlocker quiet(slider);
        slider->setValue(position);
    };
    show(g.SpotCutOff, values.SpotCutOff);
    show(g.SpotExponent, values.SpotExponent);
    show(g.LinAtt, values.LinAtt);
    show(g.ConstAtt, values.ConstAtt);
    show(g.QuadAtt, values.QuadAtt);
    const QSignalBlocker quiet(g.Enabled);
    g.Enabled->setChecked(values.Shining);
}

// Setting a light only stores the reference in the presenter, so after changing a light while the
// window is open, call this to bring the controls up to date.
void TGrafikDebugForm::FormShow()
{
    for (int i = 0; i < TGrafikDebugPresenter::LightCount; ++i)
        FillGroup(i);
}

void TGrafikDebugForm::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}
