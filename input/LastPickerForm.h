#pragma once

// The picker dialogs of the load pages of Spain, Italy, France and the UK: one word-wrapped button
// per choice filling its row; a button stores its value and closes with OK, closing otherwise keeps
// the value the dialog was created with.

#include "LastPicker.h"

#include <QDialog>

#include <vector>

class QPushButton;

class TLastPickerForm : public QDialog
{
public:
    // The height of one line of a button caption in the pickers with a common button height.
    static constexpr int PickerButtonHeight = 22;

    TLastPickerForm(const LastPicker::TPicker& Picker, int Value, QWidget* Parent = nullptr);

    int Value() const { return FValue; }
    const std::vector<QPushButton*>& Buttons() const { return FButtons; }

private:
    int FValue;
    std::vector<QPushButton*> FButtons;
};

class TGKatFormESP : public TLastPickerForm
{
public:
    TGKatFormESP(int Value, const TLangList* Texts, QWidget* Parent = nullptr)
        : TLastPickerForm(LastPicker::GKatESP(Texts), Value, Parent)
    {}
    int GKEsp() const { return Value(); }
};

class TGKatFormITA : public TLastPickerForm
{
public:
    TGKatFormITA(int Value, const TLangList* Texts, QWidget* Parent = nullptr)
        : TLastPickerForm(LastPicker::GKatITA(Texts), Value, Parent)
    {}
    int GKIta() const { return Value(); }
};

class TWindZoneFormITA : public TLastPickerForm
{
public:
    TWindZoneFormITA(int Value, const TLangList* Texts, QWidget* Parent = nullptr)
        : TLastPickerForm(LastPicker::WindZoneITA(Texts), Value, Parent)
    {}
    int WZIta() const { return Value(); }
};

class TUmgebungFormITA : public TLastPickerForm
{
public:
    TUmgebungFormITA(int Value, const TLangList* Texts, QWidget* Parent = nullptr)
        : TLastPickerForm(LastPicker::UmgebungITA(Texts), Value, Parent)
    {}
    int UmgIta() const { return Value(); }
};

class TGKatFormFRA : public TLastPickerForm
{
public:
    TGKatFormFRA(int Value, const TLangList* Texts, QWidget* Parent = nullptr)
        : TLastPickerForm(LastPicker::GKatFRA(Texts), Value, Parent)
    {}
    int GKFra() const { return Value(); }
};

class TGKatFormUK : public TLastPickerForm
{
public:
    TGKatFormUK(int Value, const TLangList* Texts, QWidget* Parent = nullptr)
        : TLastPickerForm(LastPicker::GKatUK(Texts), Value, Parent)
    {}
    int GKUK() const { return Value(); }
};
