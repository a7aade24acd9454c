/*
 * Provides clipboard access behind one interface: a Qt-backed desktop implementation, a
 * process-wide hook to swap in another service, and an in-memory implementation whose instances
 * can share one store. Binary blocks are keyed by format name; the desktop side maps each name to
 * a private MIME type, while the memory side keys its map by the name itself.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <map>
#include <unistd.h>

namespace cf {

namespace {

// Letters and digits are lowercased and every other character becomes '-', so "My Format" and
// "my-format" both give application/x-chanforge-my-format.
QString MimeOf(const std::string& format)
{
    // One private MIME type per registered format name.
    QString name = QString::fromStdString(format);
    QString safe;
    for (QChar c : name)
        safe += (c.isLetterOrNumber() ? c.toLower() : QChar('-'));
    return "application/x-chanforge-" + safe;
}

class DesktopClipboard : public TClipboardService {
public:
    QClipboard* cb() { return QGuiApplication::clipboard(); }
    void Clear() override
    {
        if (cb())
            cb()->clear();
    }
    bool HasFormat(const std::string& format) override
    {
        const QMimeData* m = cb() ? cb()->mimeData() : nullptr;
        return m && m->hasFormat(MimeOf(format));
    }
    void SetBlock(const std::string& format, const std::vector<uint8_t>& data) override
    {
        if (!cb())
            return;
        // Each call replaces the whole clipboard content with one fresh QMimeData, which
        // QClipboard takes ownership of; any earlier text or blocks are gone.
        auto* m = new QMimeData;
        m->setData(MimeOf(format), QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));
        cb()->setMimeData(m);
    }
    std::optional<std::vector<uint8_t>> GetBlock(const std::string& format) override
    {
        const QMimeData* m = cb() ? cb()->mimeData() : nullptr;
        if (!m || !m->hasFormat(MimeOf(format)))
            return std::nullopt;
        QByteArray b = m->data(MimeOf(format));
        return std::vector<uint8_t>(b.begin(), b.end());
    }
    void SetText(const std::string& text) override
    {
        if (cb())
            cb()->setText(QString::fromStdString(text));
    }
    std::string Text() override { return cb() ? cb()->text().toStdString() : std::string(); }
    // The owner reported is this process's id.
    int32_t OwnerHandle() override { return int32_t(::getpid()); }
};

TClipboardService* g_clipboard = nullptr;

} // namespace

TClipboardService& Clipboard()
{
    static DesktopClipboard desktop;
    // An installed service wins, and passing nullptr to SetClipboard falls back to the desktop
    // instance; the pointer is not owned, so it must stay alive while installed.
    return g_clipboard ? *g_clipboard : desktop;
}

void SetClipboard(TClipboardService* service)
{
    g_clipboard = service;
}

struct TMemoryClipboard::Store {
    std::map<std::string, std::vector<uint8_t>> blocks;
    std::optional<std::string> text;
};

TMemoryClipboard::TMemoryClipboard(int32_t ownerHandle) : store_(std::make_shared<Store>()), owner_(ownerHandle) {}

// Shares the other instance's store but reports its own owner handle, so two clipboards see the
// same content as if it came from different owners.
TMemoryClipboard::TMemoryClipboard(const TMemoryClipboard& other, int32_t ownerHandle)
    : store_(other.store_), owner_(ownerHandle)
{
}

TMemoryClipboard::~TMemoryClipboard() = default;

void TMemoryClipboard::Clear()
{
    store_->blocks.clear();
    store_->text.reset();
}

bool TMemoryClipboard::HasFormat(const std::string& format)
{
    // Only blocks count; text stored by SetText is never reported as a format.
    return store_->blocks.count(format) != 0;
}

void TMemoryClipboard::SetBlock(const std::string& format, const std::vector<uint8_t>& data)
{
    // Clearing first keeps at most one entry, a block or the text, in the store, as the desktop
    // clipboard replaces its content on each set.
    Clear();
    store_->blocks[format] = data;
}

std::optional<std::vector<uint8_t>> TMemoryClipboard::GetBlock(const std::string& format)
{
    auto it = store_->blocks.find(format);
    if (it == store_->blocks.end())
        return std::nullopt;
    return it->second;
}

void TMemoryClipboard::SetText(const std::string& text)
{
    Clear();
    store_->text = text;
}

std::string TMemoryClipboard::Text()
{
    return store_->text.value_or(std::string());
}

} // namespace cf
