/*
 * Switches the texts of windows between three languages. The dispatcher holds the active number
 * and signals a change; a table connected to it then looks up its owner's components by object
 * name and rewrites their captions and hints. Rows added later reach the components at the next
 * Apply, so a window fills its table first and applies it afterwards.
 */
#include "platform/ui/Translation.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>

LanguageDispatcher &LanguageDispatcher::Main()
{
    static LanguageDispatcher dispatcher;
    return dispatcher;
}

void LanguageDispatcher::SetActiveLanguage(int language)
{
    if (language < LanguagePortuguese || language > LanguageEnglish)
        language = LanguagePortuguese;
    // Setting the language already active sends no signal, so the tables are not written again.
    if (language == active_)
        return;
    active_ = language;
    emit LanguageChanged(language);
}

TranslationTable::TranslationTable(QObject *owner, const QString &name, LanguageDispatcher &dispatcher)
    : QObject(owner), dispatcher_(&dispatcher)
{
    setObjectName(name);
    connect(&dispatcher, &LanguageDispatcher::LanguageChanged, this, [this] { Apply(); });
}

void TranslationTable::AddCaption(const QString &component, const QString &pt, const QString &es, const QString &en)
{
    rows_.append({component, false, {pt, es, en}});
}

void TranslationTable::AddHint(const QString &component, const QString &pt, const QString &es, const QString &en)
{
    rows_.append({component, true, {pt, es, en}});
}

void TranslationTable::AddString(const QString &id, const QString &pt, const QString &es, const QString &en)
{
    strings_.insert(id, {pt, es, en});
}

int TranslationTable::Language() const
{
    // The dispatcher is held weakly; once it is destroyed the table answers in Portuguese.
    return dispatcher_ ? dispatcher_->ActiveLanguage() : int(LanguagePortuguese);
}

QString TranslationTable::GetText(const QString &id) const
{
    const auto it = strings_.constFind(id);
    return it == strings_.constEnd() ? QString() : it->at(Language() - 1);
}

void TranslationTable::Apply()
{
    QObject *owner = parent();
    if (!owner)
        return;
    // Languages count from 1 and the texts from 0: Spanish, 2, reads text[1].
    const int index = Language() - 1;
    for (const Row &row : rows_) {
        QObject *target = owner->objectName() == row.component ? owner : owner->findChild<QObject *>(row.component);
        if (!target)
            continue;
        const QString &text = row.text[index];
        // Form comes before the plain widget case because a Form is a QWidget too and would be
        // caught there.
        if (auto *item = qobject_cast<MenuItem *>(target)) {
            if (!row.hint)
                item->SetCaption(text);
        } else if (auto *form = qobject_cast<Form *>(target)) {
            if (!row.hint)
                form->SetCaption(text);
        } else if (auto *w = qobject_cast<QWidget *>(target)) {
            if (row.hint) {
                w->setToolTip(text);
            } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
                b->setText(text);
            } else if (auto *l = qobject_cast<QLabel *>(w)) {
                l->setText(text);
            } else if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
                tabs->setTabText(tabs->indexOf(w), text);
            }
        }
    }
}
