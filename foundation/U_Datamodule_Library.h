#pragma once

#include "platform/db/Database.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class LanguageDispatcher;

// The grid translations of the optional file "traducaodevexpress.ini" beside
// the host's executable: one INI section per language, each holding the
// grids' own texts by resource name. Inactive until a file is loaded.
class TLocalizadorGrade
{
public:
    // Reads the file; throws Exception when it exists but cannot be read.
    void LoadFromFile(const QString &Arquivo);
    int LanguageCount() const { return int(FIdiomas.size()); }
    // Selects a language of the file, counting from 0; an index beyond the
    // file's languages is lowered to its last one.
    void SetLanguageIndex(int Indice);
    int LanguageIndex() const { return FIndice; }
    bool Active() const { return FAtivo; }
    void SetActive(bool Ativo) { FAtivo = Ativo; }
    // The translated text of a grid resource, or Padrao when inactive or absent.
    QString Texto(const QString &Recurso, const QString &Padrao) const;

private:
    struct Idioma {
        QString nome;
        QHash<QString, QString> textos;
    };
    QList<Idioma> FIdiomas;
    int FIndice = 0;
    bool FAtivo = false;
};

// One element of a grid style sheet (content, header, footer ...).
struct TEstiloGrade {
    QString Elemento;
    QColor Fundo;
    QString Fonte;
    int AlturaFontePx;
    QColor Texto; // invalid: the system's window text colour
};

// The shared grid style sheets: "Default" for table views and "Default2" for
// banded table views, both captioned "Windows Standard".
struct TFolhaEstilosGrade {
    QString Nome;
    QString Legenda;
    QList<TEstiloGrade> Estilos;
};

// The library's one data module: the database component every query reaches
// through the alias "Data_Base", the language dispatcher of the translated
// windows, and the grid localizer.
class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *Owner = nullptr);
    ~TDataModule_Library() override;

    LanguageDispatcher &siLangDispatcher_Main;
    Database Database1;
    TLocalizadorGrade cxLocalizer;
    static const QList<TFolhaEstilosGrade> &Main_StyleRepository();

    // Creation: loads the grid translation file when it exists.
    void DataModuleCreate(QObject *Sender);
    // Set-up of a session the library opens itself (never of the host's).
    void Database1AfterConnect(Database &Sender);
    // The set-up itself: the product role enabled with its password (a
    // deployment setting), the NLS settings, the current company from
    // "DEFAULT COMPANY" (1 when absent or not a number).
    static void PreparaSessao(Database &Sessao);
    // Opens a session of its own on `Conexao` (webhooks, checkout ...): the
    // connection parameters "SERVER NAME", "USER NAME", "PASSWORD" and
    // "DEFAULT COMPANY" of the library's database (alias Data_Base) and the
    // same set-up as the library's own session.
    static void AbreSessaoPropria(Database &Conexao);
    // Makes codigo_empresa the session's current company.
    void SetEmpresa(double codigo_empresa);

    // The parameter list in force before DBSync replaces it.
    static QStringList ParametrosIniciais();
    // Where the grid translation file is looked for.
    static QString ArquivoTraducaoGrade();
};

// The data module the start-up created; null before and after.
extern TDataModule_Library *DataModule_Library;
