// The small shared widgets of the planner window: effect button, section heading, the logo, the
// in-place numeric editor and the compressed bitmap resources.
#include "EffectBtn.h"
#include "FileDialogColumns.h"
#include "MainFormPictures.h"
#include "MainIntEdit.h"
#include "PanelWithBevel.h"
#include "TestFiles.h"
#include "TestHelpers.h"
#include "WaitFor.h"
#include "ZResource.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>

#include <string_view>

namespace {
// Sends one left-button event straight to the widget, which need not be shown. sendEvent returns
// only after the handlers have run, so a test can check the state on the next line. Pos is in the
// widget's own coordinates.
void Mouse(QWidget& W, QEvent::Type Type, QPoint Pos)
{
    // Qt's buttons() no longer holds the button that a release has just let go, so the release
    // passes NoButton there while press and move still report the left button held.
    QMouseEvent event(Type, QPointF(Pos), W.mapToGlobal(QPointF(Pos)), Qt::LeftButton,
                      Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&W, &event);
}

// The event carries a key code but no text, which is enough for keys such as Space and Return. The
// editor test builds its own events for typed characters.
void Key(QWidget& W, QEvent::Type Type, int KeyCode)
{
    QKeyEvent event(Type, KeyCode, Qt::NoModifier);
    QApplication::sendEvent(&W, &event);
}

// For 98 x 20 the limit is half the shorter side: 10 fits, 11 does not. A refused radius leaves
// the old one in force.
TEST(EffectBtnTest, RadiusMustFitIntoHalfTheButton)
{
    MessageCollector messages;
    TEffectBtn button;
    button.resize(98, 20);
    button.SetRadius(10);
    EXPECT_EQ(button.Radius(), 10);
    button.SetRadius(11);
    EXPECT_EQ(button.Radius(), 10);
    // The list holds exactly one text, so setting 10 passed silently and only 11 was reported.
    EXPECT_EQ(messages.messages,
              QStringList{QStringLiteral("Der Radius ist für die gegebenen Schalterabmessungen zu groß !")});
    EXPECT_TRUE(TEffectBtn::RadiusFits(0, 0, 0));
    // Half of 11 is less than 6, so the shorter side decides even though the other measures 40.
    EXPECT_FALSE(TEffectBtn::RadiusFits(6, 11, 40));
}

TEST(EffectBtnTest, CaptionIsCentredAndShiftedWhenPressed)
{
    // Half the free space on each side: (98 - 40) / 2 = 29 and (20 - 12) / 2 = 4. A pressed button
    // moves both by one pixel.
    EXPECT_EQ(TEffectBtn::CaptionPos({98, 20}, {40, 12}, false), QPoint(29, 4));
    EXPECT_EQ(TEffectBtn::CaptionPos({98, 20}, {40, 12}, true), QPoint(30, 5));
    // A caption larger than the button would start at a negative position. It is held at 0, so its
    // beginning stays visible.
    EXPECT_EQ(TEffectBtn::CaptionPos({30, 20}, {40, 25}, false), QPoint(0, 0));
}

TEST(EffectBtnTest, ClickOnlyWhenReleasedInside)
{
    TEffectBtn button;
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    Mouse(button, QEvent::MouseButtonPress, {10, 10});
    EXPECT_TRUE(button.IsDown());
    // Dragging out while the button is held lifts it again, and the release out there must not
    // count as a click.
    Mouse(button, QEvent::MouseMove, {150, 10});
    EXPECT_FALSE(button.IsDown());
    Mouse(button, QEvent::MouseButtonRelease, {150, 10});
    EXPECT_EQ(clicks, 0);

    Mouse(button, QEvent::MouseButtonPress, {10, 10});
    Mouse(button, QEvent::MouseMove, {98, 20}); // the edges still count as inside
    EXPECT_TRUE(button.IsDown());
    Mouse(button, QEvent::MouseButtonRelease, {98, 20});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsDown());
}

TEST(EffectBtnTest, EnterClicksAndSpaceOnlyPresses)
{
    TEffectBtn button;
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    // Space moves the button down and up without calling OnClick, whereas Return clicks on the
    // press itself, with no release needed.
    Key(button, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(button.IsDown());
    Key(button, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(button.IsDown());
    EXPECT_EQ(clicks, 0);
    Key(button, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    button.setEnabled(false);
    Key(button, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

TEST(PanelWithBevelTest, HeightAndLineFollowTheFont)
{
    // clang-format off
    const struct { int Pixels; int Height; int Top; int Bottom; } cases[] = {
        {11, 15, 7, 6},
        {12, 16, 7, 7},
    };
    // clang-format on
    for (const auto& c : cases) {
        TPanelWithBevel panel;
        QFont font = panel.font();
        font.setPixelSize(c.Pixels);
        panel.setFont(font);
        // Only the width changes. Handing back the panel's own height means the value checked
        // below comes from the panel and not from the test.
        panel.resize(300, panel.height());
        panel.SetText(QStringLiteral("Gebäude"));
        EXPECT_EQ(panel.height(), c.Height) << c.Pixels;
        // The margins leave the two pixels of the line: 15 - 7 - 6 = 2 at 11 pixels and 16 - 7 - 7
        // = 2 at 12.
        const TPanelWithBevel::TBevelMargins m = TPanelWithBevel::BevelMargins(panel.height());
        EXPECT_EQ(m.Top, c.Top);
        EXPECT_EQ(m.Bottom, c.Bottom);
        EXPECT_EQ(panel.Bevel()->geometry().top(), c.Top);
        EXPECT_EQ(panel.Bevel()->height(), 2);
        EXPECT_EQ(panel.Bevel()->x(), panel.Label()->width() + 6);
    }
}

// With no text the label takes no width, so just the gap of 6 remains and the line runs to the
// right edge: 200 - 6 = 194.
TEST(PanelWithBevelTest, EmptyTextLineStartsSixPixelsIn)
{
    TPanelWithBevel panel;
    panel.resize(200, panel.height());
    panel.SetText(QString());
    EXPECT_EQ(panel.Bevel()->x(), 6);
    EXPECT_EQ(panel.Bevel()->width(), 194);
}

TEST(ZResourceTest, LoadsEveryPictureInItsSize)
{
    // clang-format off
    const struct { const char* Name; int Width; int Height; } pictures[] = {
        {"ExLageKlippe", 591, 264}, {"ExLageKuppe", 591, 264}, {"mapslz", 615, 838}, {"mapwlz", 741, 995},
        {"materialholz", 507, 530}, {"materialstahl", 434, 477}, {"SandwichHolz", 507, 530},
        {"SandwichStahl", 448, 474}, {"WellfaserzementHolz", 446, 476}, {"WellfaserzementStahl", 504, 535},
    };
    // clang-format on
    for (const auto& p : pictures) {
        QImage image;
        LoadBitmapFromZResource(QString::fromLatin1(p.Name), image);
        EXPECT_EQ(image.size(), QSize(p.Width, p.Height)) << p.Name;
        // Opens the resource itself, past the loader, to see that it is stored as a compressed
        // stream and not as a plain bitmap.
        QFile raw(ZResource::Find(QString::fromLatin1(p.Name)));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        EXPECT_EQ(raw.read(2), QByteArray("\x78\xDA")) << p.Name;
    }
}

TEST(ZResourceTest, NamesMatchInAnyCase)
{
    QImage upper;
    QImage lower;
    LoadBitmapFromZResource(QStringLiteral("MAPWLZ"), upper);
    LoadBitmapFromZResource(QStringLiteral("mapwlz"), lower);
    // An unknown name throws, as the next test shows, so this match cannot come from two images
    // left empty.
    EXPECT_EQ(upper, lower);
    EXPECT_EQ(ZResource::Find(QStringLiteral("MapWlz")), ZResource::Find(QStringLiteral("mapwlz")));
}

TEST(ZResourceTest, MissingResourceLeavesTheBitmapAlone)
{
    QImage image(3, 2, QImage::Format_RGB888);
    image.fill(Qt::red);
    const QImage before = image;
    EXPECT_THROW(LoadBitmapFromZResource(QStringLiteral("keinbild"), image), EResNotFound);
    EXPECT_EQ(image, before);
}

TEST(ZResourceTest, DamagedStreamsAreRefused)
{
    // Dropping the four length bytes leaves the bare zlib stream that Inflate expects.
    const QByteArray good = qCompress(QByteArray(1000, 'x'), 9).mid(4); // qCompress prefixes a length
    EXPECT_EQ(ZResource::Inflate(good), QByteArray(1000, 'x'));
    // A stream cut in half must throw and not hand back the part that could be unpacked.
    EXPECT_THROW(ZResource::Inflate(good.left(good.size() / 2)), EZDecompressionError);
    // The length is given explicitly: two header bytes plus eight characters of text. The start
    // looks right, so the refusal has to come from what follows.
    EXPECT_THROW(ZResource::Inflate(QByteArray("\x78\xDA garbage", 10)), EZDecompressionError);
    EXPECT_THROW(ZResource::Inflate(QByteArray()), EZDecompressionError);
    // The same intact stream unpacks to 1000 bytes, more than the 500 passed here, and is refused.
    EXPECT_THROW(ZResource::Inflate(good, 500), EZDecompressionError);
}
// The logo shows the whole name in every size it is drawn in (main window, about box, report page
// header, title page): its letters end clear of the right edge.
// The in-place editor reads what is typed with a decimal comma or point in either notation the
// planner writes, and shows the value in the notation of its locale.
TEST(MainIntEditTest, ReadsADecimalCommaOrPointInEitherNotation)
{
    struct TCase
    {
        QLocale::Language Language;
        QLocale::Country Country;
        const char* Typed;
        double Value;
        const char* Shown;
    };
    const TCase cases[] = {
        {QLocale::German, QLocale::Germany, "2,5", 2.5, "2,50"},
        {QLocale::German, QLocale::Germany, "2.5", 2.5, "2,50"},
        {QLocale::German, QLocale::Germany, "12", 12.0, "12,00"},
        {QLocale::English, QLocale::UnitedKingdom, "2.5", 2.5, "2.50"},
        {QLocale::English, QLocale::UnitedKingdom, "2,5", 2.5, "2.50"},
    };
    for (const TCase& c : cases) {
        QWidget window;
        TMainIntEdit editor(&window);
        editor.setLocale(QLocale(c.Language, c.Country));
        // No case expects 7, so an editor that ignored the typing would fail.
        editor.setValue(7.0);
        editor.show();
        // The first typed character replaces the selected old value instead of being added to it.
        editor.selectAll();
        for (const char ch : std::string_view(c.Typed)) {
            // The key code is 0 and the character travels only in the event's text, so the editor
            // has to read it from there.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QLatin1Char(ch)));
            QApplication::sendEvent(&editor, &key);
        }
        // Value and text are compared after Return, when the entry is finished and shown with two
        // decimals again.
        Key(editor, QEvent::KeyPress, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(editor.value(), c.Value) << c.Typed;
        EXPECT_EQ(editor.text(), QString::fromLatin1(c.Shown)) << c.Typed;
    }
}

TEST(MainFormPicturesTest, TheLogoShowsTheWholeName)
{
    for (const QSize size : {QSize(136, 57), QSize(545, 164), QSize(1246, 1148)}) {
        const QImage logo = MainFormPictures::Logo(size.width(), size.height()).toImage();
        // Ends as the rightmost column holding a dark pixel. It stays -1 if nothing dark was
        // drawn, which the first check below catches.
        int rechts = -1;
        for (int y = 0; y < logo.height(); ++y)
            for (int x = 0; x < logo.width(); ++x)
                if (qGray(logo.pixel(x, y)) < 110)
                    rechts = std::max(rechts, x);
        EXPECT_GT(rechts, 0) << size.width() << " x " << size.height();
        // At a width of 136 the last dark column may be 129 at most, leaving six columns free.
        EXPECT_LT(rechts, size.width() - 6) << size.width() << " x " << size.height();
    }
}

// Qt's file dialog, as the planner shows it in German, lists a folder's type "Verzeichnis" and every
// other column as wide as its texts, the names taking the rest, even in a narrow dialog.
TEST(FileDialogColumnsTest, EveryColumnIsAsWideAsItsTexts)
{
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        << "Debian's German translation of Qt";
    QCoreApplication::installTranslator(&german);
    TFileDialogColumns::Install();
    // The second call must add nothing; the check at the end finds a single object of that name
    // under the application.
    TFileDialogColumns::Install();
    QTemporaryDir dir(TestTempRoot() + QStringLiteral("/dialog-XXXXXX"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Projekte")));
    QFile datei(dir.path() + QStringLiteral("/Haus 1.tbs"));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.close();
    QFileDialog dialog(nullptr, QString(), dir.path());
    // A native dialog would have no Qt child widgets, and the search for the tree view below would
    // find nothing.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(420, 300);
    dialog.show();
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    // Qt's file model reads folders in the background, so the two entries, one folder and one
    // file, appear some time after the dialog is shown.
    ASSERT_TRUE(WaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) == 2; }, 10000));
    QApplication::processEvents();
    const QHeaderView* header = tree->header();
    QStringList typen;
    for (int row = 0; row < 2; ++row)
        typen << tree->model()->index(row, 2, tree->rootIndex()).data().toString();
    // Searches both rows, so the order in which the dialog sorts them does not matter.
    EXPECT_TRUE(typen.contains(QStringLiteral("Verzeichnis"))) << typen.join('|').toStdString();
    // Starts at 1 because the name column only gets the remaining width and may be narrower than
    // its texts.
    for (int column = 1; column < header->count(); ++column) {
        if (!header->isSectionHidden(column)) {
            // QTreeView makes sizeHintForColumn protected, while its base class has it public,
            // hence the cast.
            const int texte = static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(column);
            EXPECT_GE(header->sectionSize(column), texte) << column;
        }
    }
    EXPECT_EQ(qApp->findChildren<QObject*>(QStringLiteral("TalbrixFileDialogColumns")).size(), 1)
        << "installed once";
    QCoreApplication::removeTranslator(&german);
}

} // namespace
