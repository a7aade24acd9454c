#include "platform/FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace cf {

namespace {

std::vector<std::string> SplitOn(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

std::string Trimmed(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The extension a Windows dialog would add for a filter's first pattern
// ("*.CBU" -> "CBU"); none for a pattern that matches any extension.
QString DefaultSuffix(const QString& qtFilter)
{
    const qsizetype open = qtFilter.lastIndexOf('(');
    const qsizetype close = qtFilter.lastIndexOf(')');
    if (open < 0 || close < open)
        return {};
    const QString first = qtFilter.mid(open + 1, close - open - 1).section(' ', 0, 0, QString::SectionSkipEmpty);
    if (!first.startsWith("*.") || first.size() < 3)
        return {};
    const QString ext = first.mid(2);
    return ext.contains('*') || ext.contains('?') ? QString() : ext;
}

class DesktopFileDialogs : public TFileDialogService {
public:
    std::optional<std::string> SaveFileName(const std::string& filter, const std::string& fileName) override
    {
        QFileDialog dialog(QApplication::activeWindow());
        Prepare(dialog, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // A name typed without an extension gets the chosen filter's, as the
        // file is then listed by the open dialog that uses the same filter.
        dialog.setDefaultSuffix(DefaultSuffix(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& f) { dialog.setDefaultSuffix(DefaultSuffix(f)); });
        dialog.selectFile(QString::fromStdString(fileName));
        return Run(dialog);
    }
    std::optional<std::string> OpenFileName(const std::string& filter) override
    {
        QFileDialog dialog(QApplication::activeWindow());
        Prepare(dialog, filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return Run(dialog);
    }

private:
    static void Prepare(QFileDialog& dialog, const std::string& filter)
    {
        // Qt's own dialog everywhere: it matches the patterns in any letter
        // case, as receivers and Windows name files either way.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
        const QString qt = QString::fromStdString(QtFileFilter(filter));
        if (!qt.isEmpty())
            dialog.setNameFilters(qt.split(";;"));
    }
    static std::optional<std::string> Run(QFileDialog& dialog)
    {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString path = dialog.selectedFiles().constFirst();
        if (path.isEmpty())
            return std::nullopt;
        return path.toStdString();
    }
};

TFileDialogService* g_fileDialogs = nullptr;

} // namespace

TFileDialogService& FileDialogs()
{
    static DesktopFileDialogs desktop;
    return g_fileDialogs ? *g_fileDialogs : desktop;
}

void SetFileDialogs(TFileDialogService* service) { g_fileDialogs = service; }

std::string QtFileFilter(const std::string& filter)
{
    if (filter.empty())
        return {};
    const std::vector<std::string> parts = SplitOn(filter, '|');
    std::string out;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        // The patterns decide what is listed, whatever the description says:
        // a description's own "(...)" gives way to them.
        std::string description = Trimmed(parts[i]);
        if (!description.empty() && description.back() == ')') {
            const std::size_t open = description.rfind('(');
            if (open != std::string::npos)
                description = Trimmed(description.substr(0, open));
        }
        std::string patterns;
        for (const std::string& p : SplitOn(i + 1 < parts.size() ? parts[i + 1] : std::string(), ';')) {
            const std::string t = Trimmed(p);
            if (t.empty())
                continue;
            if (!patterns.empty())
                patterns += ' ';
            patterns += t;
        }
        // Appended rather than assigned: gcc 12 misreads the assignment of a
        // literal to a string as an overlapping copy.
        if (patterns.empty())
            patterns += '*';
        if (!out.empty())
            out += ";;";
        out += (description.empty() ? patterns : description) + " (" + patterns + ")";
    }
    return out;
}

std::optional<std::string> TScriptedFileDialogs::SaveFileName(const std::string& filter, const std::string& fileName)
{
    Log.push_back({true, filter, fileName});
    return Next();
}

std::optional<std::string> TScriptedFileDialogs::OpenFileName(const std::string& filter)
{
    Log.push_back({false, filter, std::string()});
    return Next();
}

std::optional<std::string> TScriptedFileDialogs::Next()
{
    if (Answers.empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(Answers.front());
    Answers.pop_front();
    return answer;
}

} // namespace cf
