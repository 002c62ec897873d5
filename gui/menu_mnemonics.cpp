#include "gui/menu_mnemonics.h"

namespace tavrik::gui {

namespace {

// The place of the letter to mark in `text`: a word's first letter before
// any other, none (-1) when every letter is taken.
qsizetype mnemonic_place(const QString& text, const QSet<QChar>& taken)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            const bool word_start = i == 0 || !text[i - 1].isLetterOrNumber();
            if (!c.isLetterOrNumber() || taken.contains(c.toLower()))
                continue;
            if (pass == 1 || word_start)
                return i;
        }
    }
    return -1;
}

} // namespace

QStringList with_mnemonics(const QStringList& texts)
{
    QSet<QChar> taken;
    QStringList out;
    out.reserve(texts.size());
    for (const QString& text : texts) {
        const qsizetype at = mnemonic_place(text, taken);
        QString marked;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i == at)
                marked += QLatin1Char('&');
            marked += text[i];
            if (text[i] == QLatin1Char('&'))
                marked += QLatin1Char('&');
        }
        if (at >= 0)
            taken.insert(text[at].toLower());
        out << marked;
    }
    return out;
}

QString without_mnemonic(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

} // namespace tavrik::gui
