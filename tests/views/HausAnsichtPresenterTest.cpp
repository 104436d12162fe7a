/*
 * Checks the rules that turn constructions under the pointer into a hint, a selection and a value
 * editor, without building a view or a drawing. The tests make TKonstruktion records by hand and
 * pass them with haus and the language list to free functions. A chain is recognised by its sort
 * order, which picks both the hint text and the editor's bounds.
 */
#include "HausAnsichtPresenter.h"

#include "LangList.h"
#include "ViewsTestSupport.h"

#include <QLocale>

namespace {

using namespace HausAnsichtPresenter;

class HausAnsichtPresenterTest : public ViewsTest
{
protected:
    HausAnsichtPresenterTest()
    {
        // The default locale applies to the whole process. The C locale fixes the decimal point in
        // texts such as 0.30 m; the destructor puts the system locale back for the tests that
        // follow.
        QLocale::setDefault(QLocale::c());
        const std::pair<std::int32_t, const char*> german[] = {
            {100400, "Gebäudebreite"},
            {100399, "Gebäudelänge"},
            {100027, "Höhe"},
            {100023, "Überhang"},
            {100029, "Ort"},
            {100031, "First"},
            {100030, "Traufe"},
            {100365, "Ortganglänge"},
            {100022, "Dachneigung"},
            {100063, "Giebelneigung"},
            {100427, "Dachflächenlänge"},
        };
        for (const auto& [id, text] : german)
            texte.addRes(id, QString::fromUtf8(text));
        haus.SetUeberhangTraufe(300);
    }
    ~HausAnsichtPresenterTest() override { QLocale::setDefault(QLocale::system()); }

    // A dimension chain, whose lines are a second construction with the next id. Kette(-5, 5)
    // therefore has its lines at -4, which is why a click on it selects -5 and -4.
    static TKonstruktion Kette(std::int32_t ID, int SortOrder)
    {
        return {ID, QStringLiteral("Kette"), SortOrder, true, ID + 1};
    }
    // Any other construction: no chain, and no partner to be selected with it.
    static TKonstruktion Sonstige(std::int32_t ID, const char* Name)
    {
        return {ID, QString::fromLatin1(Name), 2, false, std::nullopt};
    }

    TLangList texte;
};

TEST_F(HausAnsichtPresenterTest, HintsOfTheChains)
{
    // Lengths are kept in millimetres and shown in metres with two decimals, so 300 becomes 0.30
    // m; pitches appear as whole degrees. The unknown sort order 7 gives an empty hint.
    const std::pair<int, const char*> cases[] = {
        {12, "Überhang Traufe: 0.30 m"}, {10, "Überhang Ort: 0.50 m"}, {11, "Überhang First: 0.50 m"},
        {3, "Gebäudebreite: 6.00 m"},    {4, "Gebäudelänge: 8.00 m"},  {5, "Höhe: 5.00 m"},
        {39, "Dachneigung: 30 °"},       {40, "Giebelneigung: 35 °"},  {7, ""},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(Hinweis(Kette(-200, id), haus, texte), QString::fromUtf8(text)) << id;
    EXPECT_TRUE(Hinweis(Kette(-200, 60), haus, texte).startsWith(QStringLiteral("Dachflächenlänge: ")));
    EXPECT_EQ(Hinweis(Sonstige(-150, "Hauskoerper"), haus, texte), QStringLiteral("Hauskoerper"));
}

TEST_F(HausAnsichtPresenterTest, AChainUnderThePointerWins)
{
    EXPECT_EQ(Waehle({}), -1);
    EXPECT_EQ(Waehle({Sonstige(-1, "Dachflaeche"), Sonstige(-2, "Sparren")}), 0);
    // The result is an index into the list. With two chains the first one wins, hence 1 and not 2.
    EXPECT_EQ(Waehle({Sonstige(-1, "Dachflaeche"), Kette(-5, 12), Kette(-7, 3)}), 1);

    const TKlick klick = Klick({Sonstige(-1, "Dachflaeche"), Kette(-5, 5)}, false);
    EXPECT_EQ(klick.Auswahl, (std::vector<std::int32_t>{-5, -4}));
    EXPECT_EQ(klick.Bearbeiten, 5);
}

TEST_F(HausAnsichtPresenterTest, ClicksOnPitchChainsAndOtherConstructionsOpenNoEditor)
{
    TKlick klick = Klick({Kette(-9, 39)}, false);
    EXPECT_EQ(klick.Auswahl, (std::vector<std::int32_t>{-9, -8}));
    EXPECT_FALSE(klick.Bearbeiten);
    klick = Klick({Sonstige(-1, "Dachflaeche"), Sonstige(-2, "Sparren")}, false);
    EXPECT_EQ(klick.Auswahl, (std::vector<std::int32_t>{-1}));
    EXPECT_FALSE(klick.Bearbeiten);
    // With the second argument true the click selects nothing, even on a chain that has an editor.
    EXPECT_TRUE(Klick({Kette(-5, 5)}, true).Auswahl.empty());
    EXPECT_TRUE(Klick({}, false).Auswahl.empty());
}

TEST_F(HausAnsichtPresenterTest, EditorBoundsAndValuesInMetres)
{
    struct Case
    {
        int id;
        double wert, minimum, maximum;
    };
    for (const Case& c : {Case{3, 6, 2, 100}, Case{4, 8, 2, 500}, Case{5, 5, 2, 25}, Case{10, 0.5, 0, 1},
                          Case{11, 0.5, 0, 1}, Case{12, 0.3, 0, 1}}) {
        const auto editor = Editor(c.id, haus);
        // Stops the test before the optional is dereferenced without a value.
        ASSERT_TRUE(editor) << c.id;
        EXPECT_DOUBLE_EQ(editor->Wert, c.wert);
        EXPECT_EQ(editor->Minimum, c.minimum);
        EXPECT_EQ(editor->Maximum, c.maximum);
        EXPECT_EQ(editor->Dezimalen, 2);
    }
    EXPECT_EQ(Editor(30, haus)->Maximum, 100);
    EXPECT_EQ(Editor(60, haus)->Minimum, 2);
    // The pitch chains 39 and 40 are drawn but have no editor, just like the unknown ids.
    for (int id : {39, 40, 7, -1})
        EXPECT_FALSE(Editor(id, haus)) << id;
}

} // namespace
