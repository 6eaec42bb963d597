/*
 * Sets up the library's database connection, its sessions, the active language and the grid texts.
 * Constructing the module fills in the initial connection parameters and the AfterConnect hook,
 * then loads the optional grid translation file. The hook runs PreparaSessao, the routine that
 * AbreSessaoPropria also attaches to the connections it opens, so both kinds of session get the
 * same role, NLS settings and starting company. Grid look-ups return the caller's default text
 * while the localizer is inactive or lacks the resource.
 */
#include "foundation/U_Datamodule_Library.h"

#include "foundation/ConfiguracaoImplantacao.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

TDataModule_Library *DataModule_Library = nullptr;

// --- Grid localizer -------------------------------------------------------------

void TLocalizadorGrade::LoadFromFile(const QString &Arquivo)
{
    QFile arquivo(Arquivo);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(Arquivo, arquivo.errorString()));
    // Languages are gathered in a local list and reach FIdiomas only after the whole file was
    // read, so an exception leaves the earlier texts and index untouched.
    QList<Idioma> idiomas;
    while (!arquivo.atEnd()) {
        const QString linha = QString::fromUtf8(arquivo.readLine()).trimmed();
        if (linha.isEmpty() || linha.startsWith(u';'))
            continue;
        if (linha.startsWith(u'[') && linha.endsWith(u']')) {
            // The order of the sections gives the language index. A repeated section name makes a
            // second language and is not merged with the first.
            idiomas.append(Idioma{linha.mid(1, linha.size() - 2), {}});
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        // A line without an equals sign gives -1 and one with an empty key gives 0; both are
        // skipped, as are pairs placed before the first section.
        if (igual <= 0 || idiomas.isEmpty())
            continue;
        QString valor = linha.mid(igual + 1).trimmed();
        // The length check keeps a lone quote from counting as both the opening and the closing
        // one.
        if (valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"'))
            valor = valor.mid(1, valor.size() - 2);
        // A key repeated within a section keeps its last value.
        idiomas.last().textos.insert(linha.left(igual).trimmed(), valor);
    }
    // Reading a line does not throw, so a read error has to be looked for once the loop has ended.
    if (arquivo.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Erro ao ler o arquivo %1: %2").arg(Arquivo, arquivo.errorString()));
    FIdiomas = idiomas;
    FIndice = 0;
}

// Call this after LoadFromFile, which sets the index back to 0 and supplies the count used as the
// limit.
void TLocalizadorGrade::SetLanguageIndex(int Indice)
{
    // With two languages, 5 becomes 1 and -3 becomes 0. An empty list is handled apart because its
    // upper limit would be -1, and std::clamp requires a lower limit no greater than the upper
    // one.
    FIndice = FIdiomas.isEmpty() ? 0 : std::clamp(Indice, 0, int(FIdiomas.size()) - 1);
}

QString TLocalizadorGrade::Texto(const QString &Recurso, const QString &Padrao) const
{
    // With nothing loaded the index 0 is not below the size 0, so this test also keeps at() from
    // being reached on an empty list.
    if (!FAtivo || FIndice >= FIdiomas.size())
        return Padrao;
    return FIdiomas.at(FIndice).textos.value(Recurso, Padrao);
}

// --- Grid style sheets ------------------------------------------------------------

const QList<TFolhaEstilosGrade> &TDataModule_Library::Main_StyleRepository()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QList<TFolhaEstilosGrade> folhas = [] {
        const QString verdana = QStringLiteral("Verdana");
        const QColor branco(Qt::white), preto(Qt::black), cinzaClaro(0xD4, 0xD0, 0xC8), azulEscuro(0x0A, 0x24, 0x6A);
        QList<TEstiloGrade> comuns = {
            {QStringLiteral("Content"), branco, verdana, 11, preto},
            {QStringLiteral("ContentEven"), QColor(0xF1, 0xF0, 0xED), verdana, 11, preto},
            {QStringLiteral("ContentOdd"), branco, verdana, 11, preto},
            {QStringLiteral("Footer"), cinzaClaro, verdana, 11, preto},
            {QStringLiteral("Group"), QColor(0x80, 0x80, 0x80), verdana, 11, cinzaClaro},
            {QStringLiteral("GroupByBox"), QColor(0x3A, 0x6E, 0xA5), verdana, 11, branco},
            {QStringLiteral("Header"), QColor(0xDE, 0xDE, 0xBC), verdana, 11, QColor()},
            {QStringLiteral("Inactive"), azulEscuro, verdana, 11, branco},
            {QStringLiteral("Indicator"), cinzaClaro, verdana, 11, preto},
            {QStringLiteral("Preview"), branco, verdana, 11, azulEscuro},
            {QStringLiteral("Selection"), azulEscuro, verdana, 11, branco},
        };
        // The banded sheet copies the eleven common styles and adds BandHeader, twelve in all. A
        // style added to comuns after this copy would reach only the first sheet.
        QList<TEstiloGrade> bandas = comuns;
        bandas.append({QStringLiteral("BandHeader"), cinzaClaro, QStringLiteral("Tahoma"), 13, preto});
        const QString legenda = QStringLiteral("Windows Standard");
        return QList<TFolhaEstilosGrade>{{QStringLiteral("Default"), legenda, comuns},
                                         {QStringLiteral("Default2"), legenda, bandas}};
    }();
    return folhas;
}

// --- Data module ----------------------------------------------------------------

TDataModule_Library::TDataModule_Library(QObject *Owner)
    : QObject(Owner), siLangDispatcher_Main(LanguageDispatcher::Main()), Database1(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("DataModule_Library"));
    siLangDispatcher_Main.SetActiveLanguage(LanguagePortuguese);
    Database1.SetParams(ParametrosIniciais());
    Database1.AfterConnect = [this](Database &db) { Database1AfterConnect(db); };
    DataModuleCreate(this);
}

TDataModule_Library::~TDataModule_Library()
{
    // The hook captures this, and Database1 is destroyed only after this body ends; clearing it
    // first keeps the connection from calling into a module that is going away.
    Database1.AfterConnect = nullptr;
}

QStringList TDataModule_Library::ParametrosIniciais()
{
    // The driver settings of the original stay in the list (the platform
    // ignores them); SERVER NAME, USER NAME and PASSWORD have no built-in
    // values: they come from the host at DBSync.
    return {
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

QString TDataModule_Library::ArquivoTraducaoGrade()
{
    // applicationDirPath needs an application object. Without one, the folder is taken from the
    // link to the running executable that Linux keeps under /proc.
    const QString pasta = QCoreApplication::instance()
                              ? QCoreApplication::applicationDirPath()
                              : QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    return QDir(pasta).filePath(QStringLiteral("traducaodevexpress.ini"));
}

void TDataModule_Library::DataModuleCreate(QObject *)
{
    const QString arquivo = ArquivoTraducaoGrade();
    if (!QFileInfo::exists(arquivo))
        return;
    // A translation file that cannot be read is reported but the exception stops here, so the
    // module is still created and the grids keep their default texts.
    try {
        cxLocalizer.LoadFromFile(arquivo);
        // Index 1 is the second section of the file; a file with one section falls back to index
        // 0.
        cxLocalizer.SetLanguageIndex(1);
        cxLocalizer.SetActive(true);
    } catch (const Exception &e) {
        // The error window is not installed yet: the platform's own box.
        cxLocalizer.SetActive(false);
        Dialogs::ShowMessage(e.message());
    }
}

void TDataModule_Library::Database1AfterConnect(Database &Sender)
{
    PreparaSessao(Sender);
}

void TDataModule_Library::AbreSessaoPropria(Database &Conexao)
{
    Database *biblioteca = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!biblioteca)
        throw Exception(QStringLiteral("A conexão da biblioteca com o banco de dados não está disponível."));
    QStringList parametros;
    for (const char *nome : {"SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY"}) {
        const QString valor = biblioteca->ParamValue(QLatin1String(nome));
        // Empty parameters are left out. When DEFAULT COMPANY is missing, PreparaSessao selects
        // company 1.
        if (!valor.isEmpty())
            parametros << QLatin1String(nome) + u'=' + valor;
    }
    Conexao.Close();
    Conexao.SetParams(parametros);
    // The hook must be set before Open, which is when the session is made. PreparaSessao is
    // static, so no data module instance is needed.
    Conexao.AfterConnect = &TDataModule_Library::PreparaSessao;
    Conexao.Open();
}

void TDataModule_Library::PreparaSessao(Database &Sender)
{
    Query q(Sender);
    // SET ROLE KAVRO_USER IDENTIFIED BY ...: the password is a deployment
    // setting and travels as a bound value, never in the statement's text.
    q.SQL->Add(QStringLiteral("SELECT kavro.habilita_papel('KAVRO_USER', :senha)"));
    q.ParamByName(QStringLiteral("senha")).SetAsString(ConfiguracaoImplantacao(QLatin1String(CONFIG_SENHA_PAPEL)));
    q.Open();

    // The query object is reused, and Add appends, so the previous statement has to be cleared
    // first.
    q.SQL->Clear();
    q.SQL->Add(QStringLiteral("SELECT kavro.set_nls_parameters()"));
    q.Open();

    double empresa = 1;
    // The value is set again on failure, so the result does not depend on what a failed conversion
    // leaves in empresa: "7" gives 7, an empty text gives 1.
    if (!TryStrToFloat(Sender.ParamValue(QStringLiteral("DEFAULT COMPANY")), empresa))
        empresa = 1;
    q.SQL->Clear();
    q.SQL->Add(QStringLiteral("SELECT kavro.pkg_kavro__set_empresa(:empresa)"));
    q.ParamByName(QStringLiteral("empresa")).SetAsFloat(empresa);
    q.Open();
}

// Changes the company of the Database1 session only. The DEFAULT COMPANY parameter is not touched,
// so sessions opened through AbreSessaoPropria still start with the company named there.
void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    Query q(Database1);
    q.SQL->Add(QStringLiteral("SELECT kavro.pkg_kavro__set_empresa(:empresa)"));
    q.ParamByName(QStringLiteral("empresa")).SetAsFloat(codigo_empresa);
    q.Open();
}
