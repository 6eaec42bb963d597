#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

// Language numbers of the product: 1 Portuguese, 2 Spanish, 3 English.
enum { LanguagePortuguese = 1, LanguageSpanish = 2, LanguageEnglish = 3 };

// The dispatcher that switches every translated window at once. The data
// module holds the library's one dispatcher (siLangDispatcher_Main) and sets
// its language at DBSync; windows attach their tables to it.
class LanguageDispatcher : public QObject
{
    Q_OBJECT
public:
    explicit LanguageDispatcher(QObject *parent = nullptr) : QObject(parent) {}
    // The library's dispatcher.
    static LanguageDispatcher &Main();

    int ActiveLanguage() const { return active_; }
    // Numbers outside 1..3 fall back to Portuguese.
    void SetActiveLanguage(int language);

signals:
    void LanguageChanged(int language);

private:
    int active_ = LanguagePortuguese;
};

// A window's translations: captions and hints of its components (found by
// component name) and its numbered texts (IDS_0, IDS_1 ...). The table
// follows its dispatcher: a language change rewrites the captions.
class TranslationTable : public QObject
{
    Q_OBJECT
public:
    TranslationTable(QObject *owner, const QString &name, LanguageDispatcher &dispatcher = LanguageDispatcher::Main());

    // Component captions; the owner's own name stands for the window's caption.
    void AddCaption(const QString &component, const QString &pt, const QString &es, const QString &en);
    void AddHint(const QString &component, const QString &pt, const QString &es, const QString &en);
    void AddString(const QString &id, const QString &pt, const QString &es, const QString &en);

    int Language() const;
    // The text `id` in the active language (empty when unknown).
    QString GetText(const QString &id) const;
    // Writes the captions and hints of the active language to the components.
    void Apply();

private:
    struct Row {
        QString component;
        bool hint;
        QString text[3];
    };
    QVector<Row> rows_;
    QHash<QString, QVector<QString>> strings_;
    QPointer<LanguageDispatcher> dispatcher_;
};
