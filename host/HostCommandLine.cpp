/*
 * Turns the program's arguments into a HostOptions, or throws HostUsageError when they cannot be
 * used. One table of common options and the shared list of export options feed the same parser
 * set-up, which serves both parsing and the help text, so the two cannot drift apart. Values are
 * checked for number and range here, and the shortcuts for documents, point of sale and windows
 * are turned into a full export name.
 */
#include "host/HostCommandLine.h"

#include "host_api/GerenciadorEdoc.h"
#include "host_api/PontoVendaNFCe.h"

#include <QCommandLineParser>

namespace {

struct CommonOption {
    const char *name;
    const char *valueName; // nullptr for a flag
    const char *help;
};

// A row here makes an option accepted and listed in the help, but parseHostCommandLine() must also
// read it for it to have an effect. Names are read as Latin-1 and help texts as UTF-8, so accents
// belong only in the help.
const CommonOption commonOptions[] = {
    {"lib", "PATH", "biblioteca a carregar (padrão: lib/libvaltrino.so ao lado do programa)"},
    {"server", "SERVER", "servidor no formato host:porta/banco (SERVER NAME)"},
    {"user", "NAME", "usuário do produto"},
    {"company", "N", "empresa corrente (DEFAULT COMPANY, padrão 1)"},
    {"language", "N", "idioma: 1 português, 2 espanhol, 3 inglês (padrão 1)"},
    {"export", "NAME", "exportação a chamar"},
    {"modeless", nullptr, "janelas das exportações sem modo (a chamada volta na hora)"},
    {"list", nullptr, "lista as exportações da biblioteca"},
    {"demo", nullptr, "execução roteirizada: sincroniza, chama a exportação pedida e descarrega"},
    {"boleto-pdf", nullptr, "grava o PDF de um boleto de demonstração na pasta temporária e mostra o caminho"},
};

void addOption(QCommandLineParser &parser, const char *name, const char *valueName, const char *help)
{
    QCommandLineOption option(QString::fromLatin1(name), QString::fromUtf8(help));
    // In Qt the value name is what makes an option expect a value; without one it is a plain flag.
    if (valueName)
        option.setValueName(QString::fromLatin1(valueName));
    parser.addOption(option);
}

void configure(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Hospedeiro de teste do valtrino: carrega a biblioteca, grava os parâmetros de sessão, "
        "chama DBSync, uma exportação e LibExit.\n"
        "A senha vem da variável de ambiente VALTRINO_PASSWORD ou é pedida no terminal."));
    // Makes "-lib" mean the same as "--lib"; by default Qt would read it as the separate letters
    // l, i and b.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    for (const CommonOption &o : commonOptions)
        addOption(parser, o.name, o.valueName, o.help);
    for (const OpcaoExportacao &o : OpcoesExportacao)
        addOption(parser, o.nome, o.valor, o.ajuda);
}

// The fallback is returned without a range check. A given value must be a whole number within both
// limits: with 1 to 3, "3" passes, while "4", "x" and an empty text throw.
int number(const QCommandLineParser &parser, const char *name, int fallback, int min, int max)
{
    if (!parser.isSet(QString::fromLatin1(name)))
        return fallback;
    bool ok = false;
    const int v = parser.value(QString::fromLatin1(name)).toInt(&ok);
    if (!ok || v < min || v > max)
        throw HostUsageError{QStringLiteral("--%1: valor inválido").arg(QString::fromLatin1(name))};
    return v;
}

} // namespace

HostOptions parseHostCommandLine(const QStringList &arguments, const QString &defaultLibraryPath)
{
    QCommandLineParser parser;
    configure(parser);
    // parse() reports a failure to the caller, whereas process() would print the error and end the
    // program itself.
    if (!parser.parse(arguments))
        throw HostUsageError{parser.errorText()};
    // The empty message tells a request for help from a real mistake.
    if (parser.isSet(QStringLiteral("help")))
        throw HostUsageError{};
    if (!parser.positionalArguments().isEmpty())
        throw HostUsageError{QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments().first())};

    HostOptions o;
    o.libraryPath = parser.isSet(QStringLiteral("lib")) ? parser.value(QStringLiteral("lib")) : defaultLibraryPath;
    o.login.server = parser.value(QStringLiteral("server"));
    o.login.user = parser.value(QStringLiteral("user"));
    o.login.company = number(parser, "company", 1, 0, 9999);
    o.login.language = number(parser, "language", 1, 1, 3);
    // An explicit --export wins. Otherwise --edoc, --pos and --window are tried in that order
    // further down, each only while the name is still empty.
    o.exportName = parser.value(QStringLiteral("export"));
    o.modal = !parser.isSet(QStringLiteral("modeless"));
    o.list = parser.isSet(QStringLiteral("list"));
    o.demo = parser.isSet(QStringLiteral("demo"));
    o.boletoPdf = parser.isSet(QStringLiteral("boleto-pdf"));
    // Only options actually given are stored, so contains() tells an absent option from an empty
    // one. A repeated option is joined with commas: the values 5 and 7 become "5,7".
    for (const OpcaoExportacao &e : OpcoesExportacao)
        if (parser.isSet(QString::fromLatin1(e.nome)))
            o.exportArguments.insert(QString::fromLatin1(e.nome), parser.values(QString::fromLatin1(e.nome)).join(u','));
    // --edoc ENTRADA names the manager's export ex_edoc_<ENTRADA>.
    if (o.exportName.isEmpty() && o.exportArguments.contains(QStringLiteral("edoc")))
        o.exportName = QString::fromLatin1(PREFIXO_EXPORTACAO_EDOC) + o.exportArguments.value(QStringLiteral("edoc"));
    // --pos DOC names the point-of-sale export ex_pdv_<DOC>.
    if (o.exportName.isEmpty() && o.exportArguments.contains(QStringLiteral("pos")))
        o.exportName = QString::fromLatin1(PREFIXO_EXPORTACAO_PDV) + o.exportArguments.value(QStringLiteral("pos"));
    // --window NAME names the window's export ex_janela_<NAME>.
    if (o.exportName.isEmpty() && o.exportArguments.contains(QStringLiteral("window")))
        o.exportName = QString::fromLatin1(PREFIXO_EXPORTACAO_JANELA) + o.exportArguments.value(QStringLiteral("window"));
    // Applies to every command line that gets this far, including those with --list or
    // --boleto-pdf.
    if (o.login.user.isEmpty())
        throw HostUsageError{QStringLiteral("--user é obrigatório")};
    return o;
}

QString hostUsage()
{
    QCommandLineParser parser;
    configure(parser);
    return parser.helpText();
}
