#include "platform/GraphicsObjects.h"

#include "platform/Types.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>

#include <cstdlib>
#include <map>
#include <mutex>

namespace cf {

namespace {

bool g_tahoma = false;

// Some builds of the Wine fonts carry a bold Tahoma whose letters are the
// regular ones set at the bold face's wider spacing: a path reads as
// "/ tmp/ out". Such a file is left out, and the bold is drawn from the
// regular letters (see BoldOverstrike).
bool HasOwnBoldLetters(const QString& regularFile, const QString& boldFile)
{
    const QRawFont regular(regularFile, 64), bold(boldFile, 64);
    if (!regular.isValid() || !bold.isValid())
        return false;
    for (const char* letter : {"o", "/", "l"}) {
        const QList<quint32> r = regular.glyphIndexesForString(letter), b = bold.glyphIndexesForString(letter);
        if (r.isEmpty() || b.isEmpty())
            return false;
        if (regular.pathForGlyph(r[0]) != bold.pathForGlyph(b[0]))
            return true;
    }
    return false;
}

void DoRegister()
{
    // fontconfig does not list the Wine fonts, so they are added by file.
    const char* dirs[] = {"/usr/share/wine/fonts", "/usr/lib/wine/fonts", "/opt/wine/fonts"};
    for (const char* d : dirs) {
        QString regular = QString::fromUtf8(d) + "/tahoma.ttf";
        if (!QFile::exists(regular))
            continue;
        if (QFontDatabase::addApplicationFont(regular) >= 0)
            g_tahoma = true;
        const QString bold = QString::fromUtf8(d) + "/tahomabd.ttf";
        if (HasOwnBoldLetters(regular, bold))
            QFontDatabase::addApplicationFont(bold);
        break;
    }
    QString target = g_tahoma ? QStringLiteral("Tahoma") : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    for (const char* alias : {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Segoe UI"})
        QFont::insertSubstitution(QString::fromUtf8(alias), target);
    if (!g_tahoma)
        QFont::insertSubstitution(QStringLiteral("Tahoma"), target);
}

// Whether the face a font name resolves to has a bold of its own.
bool HasBoldFace(const std::string& name)
{
    static std::mutex lock;
    static std::map<std::string, bool> known;
    std::lock_guard<std::mutex> guard(lock);
    auto it = known.find(name);
    if (it != known.end())
        return it->second;
    const QString family = QFontInfo(QFont(QString::fromStdString(name))).family();
    bool bold = false;
    for (const QString& style : QFontDatabase::styles(family))
        bold = bold || QFontDatabase::weight(family, style) >= QFont::DemiBold;
    known.emplace(name, bold);
    return bold;
}

int PixelSize(int points)
{
    return std::max(1, MulDiv(points, 96, 72));
}

QFont BuildQFont(const TFont& font, int overstrike)
{
    RegisterProgramFonts();
    QFont f(QString::fromStdString(font.Name));
    f.setPixelSize(PixelSize(font.Size));
    if (overstrike > 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, overstrike);
    else
        f.setBold((font.Style & fsBold) != 0);
    f.setItalic((font.Style & fsItalic) != 0);
    f.setUnderline((font.Style & fsUnderline) != 0);
    f.setStrikeOut((font.Style & fsStrikeOut) != 0);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    if (font.Quality == TFontQuality::NonAntialiased)
        f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

} // namespace

bool RegisterProgramFonts()
{
    static std::once_flag once;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    std::call_once(once, DoRegister);
    return g_tahoma;
}

bool IsFontFamilyInstalled(const std::string& name)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QFontDatabase::hasFamily(QString::fromStdString(name));
}

int TFont::Height() const
{
    return -MulDiv(Size, 96, 72);
}

void TFont::SetHeight(int h)
{
    // A positive height includes the internal leading; the em size is close
    // enough for the dialogs, which only ever give sizes in points.
    Size = MulDiv(h < 0 ? -h : h, 72, 96);
}

int TFont::BoldOverstrike() const
{
    RegisterProgramFonts();
    if ((Style & fsBold) == 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || HasBoldFace(Name))
        return 0;
    // A face without a bold is made bold as Windows does it: the letters
    // are struck again a pixel to the right and each is a pixel wider, so
    // the ink stays on the line and inside the width measured for it
    // (emboldening the outlines would grow them upwards and sideways past
    // both). Large sizes take a stroke as much wider as a bold face's.
    return std::max(1, (PixelSize(Size) + 6) / 12);
}

QFont TFont::ToQFont() const
{
    return BuildQFont(*this, BoldOverstrike());
}

QFont TFont::ToWidgetQFont() const
{
    // Qt's own edits draw their text themselves, so they get the plain bold
    // request and embolden a face without a bold in their own way.
    return BuildQFont(*this, 0);
}

} // namespace cf
