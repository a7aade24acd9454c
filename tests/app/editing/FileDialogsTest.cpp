// The file dialog service the exchange-file commands use: filters in the
// desktop's form, the scripted answers tests give, and the desktop's own
// dialog as the user types into it.

#include "platform/FileDialogs.h"

#include "common/TestData.h"
#include "controls_panels/DialogTestHelpers.h"
#include "controls_panels/SyntheticInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

TEST(FileDialogs, FiltersInTheDesktopsForm)
{
    // Every pair lists by its patterns, whatever its description says.
    const std::pair<const char*, const char*> cases[] = {
        {"Chanforge User Bouquets (*.CBU)|*.CBU", "Chanforge User Bouquets (*.CBU)"},
        {"Text (*.txt)|*.txt|All (*.*)|*.*", "Text (*.txt);;All (*.*)"},
        {"Ini files|*.ini", "Ini files (*.ini)"},
        {"Pictures|*.png;*.bmp", "Pictures (*.png *.bmp)"},
        {"Old words (*.doc)|*.txt", "Old words (*.txt)"},
        {"", ""},
    };
    for (const auto& [filter, qt] : cases)
        EXPECT_EQ(cf::QtFileFilter(filter), qt) << filter;
}

TEST(FileDialogs, ScriptedAnswersAndCancel)
{
    cf::TScriptedFileDialogs dialogs;
    cf::SetFileDialogs(&dialogs);
    dialogs.Answers = {std::string("/tmp/a.CBU"), std::nullopt};
    EXPECT_EQ(cf::FileDialogs().SaveFileName("F|*.CBU", "Sport"), std::optional<std::string>("/tmp/a.CBU"));
    EXPECT_EQ(cf::FileDialogs().OpenFileName("F|*.CBU"), std::nullopt);
    EXPECT_EQ(cf::FileDialogs().OpenFileName("F|*.CBU"), std::nullopt) << "no answer left: cancel";
    ASSERT_EQ(dialogs.Log.size(), 3u);
    EXPECT_TRUE(dialogs.Log[0].Save);
    EXPECT_EQ(dialogs.Log[0].FileName, "Sport");
    EXPECT_FALSE(dialogs.Log[1].Save);
    cf::SetFileDialogs(nullptr);
}

namespace {

// The desktop's dialog, driven by keys once its modal loop runs.
class DesktopDialog : public ::testing::Test {
protected:
    cftest::ScratchDir tmp;

    void SetUp() override { cf::SetFileDialogs(nullptr); }

    static QFileDialog* Shown()
    {
        ActivateModal();
        return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    }
    // Types into the dialog's file name box and presses Enter.
    static void Enter(QFileDialog& d, const std::string& text)
    {
        auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        Key(edit, Qt::Key_Delete);
        Type(edit, text);
        Key(edit, Qt::Key_Return, "\r");
    }
    // The names the dialog's file list shows for the folder it is in, once
    // the folder is read.
    static std::vector<std::string> Listed(QFileDialog& d, const std::string& folder)
    {
        auto* model = d.findChild<QFileSystemModel*>();
        auto* view = d.findChild<QAbstractItemView*>("listView");
        if (!model || !view)
            return {};
        QEventLoop wait;
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &wait, [&](const QString& p) {
            if (p == QString::fromStdString(folder))
                wait.quit();
        });
        QTimer::singleShot(0, &wait, [&] {
            if (QString::fromStdString(folder) == model->rootPath() && !model->canFetchMore(view->rootIndex()) &&
                model->rowCount(view->rootIndex()) > 0)
                wait.quit();
        });
        QTimer::singleShot(5000, &wait, &QEventLoop::quit); // a safety net, not a wait the test relies on
        wait.exec();
        QApplication::processEvents();
        std::vector<std::string> names;
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            names.push_back(view->model()->index(r, 0, root).data().toString().toStdString());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

// A name typed without an extension is saved with the filter's, so the
// import dialog, which lists that extension, shows it; a name with an
// extension of its own keeps it.
TEST_F(DesktopDialog, SaveAddsTheDefaultExtensionAndOpenListsTheFile)
{
    const std::string filter = "Chanforge User Bouquets (*.CBU)|*.CBU";
    QTimer::singleShot(0, [&] {
        if (QFileDialog* d = Shown())
            Enter(*d, (tmp / "Sport").string());
    });
    CloseModalsAfter(8000);
    const auto saved = cf::FileDialogs().SaveFileName(filter, "Sport");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, (tmp / "Sport.CBU").string());
    std::ofstream(*saved) << "x";
    std::ofstream(tmp / "notes.txt") << "x";

    QTimer::singleShot(0, [&] {
        if (QFileDialog* d = Shown())
            Enter(*d, (tmp / "Film.list").string());
    });
    CloseModalsAfter(8000);
    EXPECT_EQ(cf::FileDialogs().SaveFileName(filter, "Film"), std::optional<std::string>((tmp / "Film.list").string()));

    std::vector<std::string> listed;
    QTimer::singleShot(0, [&] {
        QFileDialog* d = Shown();
        if (!d)
            return;
        Enter(*d, tmp.path().string()); // into the folder
        listed = Listed(*d, tmp.path().string());
        Enter(*d, "Sport.CBU");
    });
    CloseModalsAfter(8000);
    const auto opened = cf::FileDialogs().OpenFileName(filter);
    EXPECT_EQ(listed, std::vector<std::string>{"Sport.CBU"});
    EXPECT_EQ(opened, std::optional<std::string>((tmp / "Sport.CBU").string()));
}

// A filter whose description names no pattern lists its pattern's files,
// in any letter case, and nothing else.
TEST_F(DesktopDialog, OpenListsThePatternsFilesInAnyCase)
{
    for (const char* name : {"astra.ini", "HOTBIRD.INI", "Mixed.Ini", "astra.xml", "ini"})
        std::ofstream(tmp / name) << "x";
    std::vector<std::string> listed;
    QTimer::singleShot(0, [&] {
        QFileDialog* d = Shown();
        if (!d)
            return;
        Enter(*d, tmp.path().string());
        listed = Listed(*d, tmp.path().string());
        Enter(*d, "HOTBIRD.INI");
    });
    CloseModalsAfter(8000);
    const auto opened = cf::FileDialogs().OpenFileName("Ini files|*.ini");
    EXPECT_EQ(listed, (std::vector<std::string>{"HOTBIRD.INI", "Mixed.Ini", "astra.ini"}));
    EXPECT_EQ(opened, std::optional<std::string>((tmp / "HOTBIRD.INI").string()));
}
