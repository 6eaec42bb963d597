// Remittance and return files of the collection component: the file is chosen
// by the titles' (or the return's) bank, whose plug-in builds or reads the
// lines through the bank's entry in the table below.
#include "boleto/engine/bolArquivos.h"

#include "platform/types/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace
{

// A bank without collection files: both operations refuse with the bank's
// message. Two banks word their return refusal as a remittance one.
class TbolArquivoRecusado final : public TbolArquivoCobranca
{
public:
    // Selects just the wording of the return refusal: the remittance message is the same for both
    // values.
    enum Retorno { ProcessamentoRetorno, ProcessamentoRemessa };

    // Stores the two pointers without copying the text, so callers must pass strings that outlive
    // the object, such as the literals used below.
    constexpr TbolArquivoRecusado(const char *ACodigo, const char *ANome,
                                  Retorno ARetorno = ProcessamentoRetorno)
        : codigo_(ACodigo), nome_(ANome), retorno_(ARetorno)
    {
    }

    bool GerarRemessa(TbolCobranca &, QStringList &) const override
    {
        // Both texts go in through one arg call, so a percent sign inside a bank name could not be
        // taken for a placeholder. The name is decoded as UTF-8, the code as Latin-1.
        throw Exception(QStringLiteral("Geração de arquivo remessa não está disponível para o banco %1 - %2")
                            .arg(QLatin1StringView(codigo_), QString::fromUtf8(nome_)));
    }

    bool LerRetorno(TbolCobranca &, const QStringList &) const override
    {
        const QString texto =
            retorno_ == ProcessamentoRetorno
                ? QStringLiteral("Processamento de arquivo retorno não está disponível para o banco %1 - %2")
                : QStringLiteral("Processamento de arquivo remessa não está disponível para o banco %1 - %2");
        throw Exception(texto.arg(QLatin1StringView(codigo_), QString::fromUtf8(nome_)));
    }

private:
    const char *codigo_;
    const char *nome_;
    // Set once by the constructor and read by LerRetorno alone.
    Retorno retorno_;
};

// A bank whose plug-in has the operations but no file: nothing is touched and
// the answer is False.
class TbolArquivoNenhum final : public TbolArquivoCobranca
{
public:
    // False makes TbolCobranca::GerarRemessa skip the saving step, so no file is created and no
    // error is raised.
    bool GerarRemessa(TbolCobranca &, QStringList &) const override { return false; }
    bool LerRetorno(TbolCobranca &, const QStringList &) const override { return false; }
};

// One stateless object serves the table entries of several banks.
const TbolArquivoNenhum Nenhum;

// The refusals quote the code and name each bank's unit has always quoted
// (275 quotes Banco Real's 356; 212's name keeps its leading blank).
const TbolArquivoRecusado R001("001", "Banco do Brasil SA");
const TbolArquivoRecusado R004("004", "BANCO DO NORDESTE");
const TbolArquivoRecusado R021("021", "BANESTES");
const TbolArquivoRecusado R033("033", "Santander");
const TbolArquivoRecusado R212("212", " Banco Original S/A");
const TbolArquivoRecusado R246("246", "ABC do Brasil");
const TbolArquivoRecusado R275("356", "Banco Real S.A.");
const TbolArquivoRecusado R347("347", "SUDAMERIS", TbolArquivoRecusado::ProcessamentoRemessa);
const TbolArquivoRecusado R356("356", "Banco Real ABN AMRO");
const TbolArquivoRecusado R399("399", "HSBC");
const TbolArquivoRecusado R409("409", "UNIBANCO");
const TbolArquivoRecusado R422("422", "Banco Safra");
const TbolArquivoRecusado R453("453", "BANCO RURAL");
const TbolArquivoRecusado R479("479", "Bank Boston");
const TbolArquivoRecusado R604("604", "BANCO INDUSTRIAL DO BRASIL",
                               TbolArquivoRecusado::ProcessamentoRemessa);
const TbolArquivoRecusado R643("643", "Banco Pine S/A");
const TbolArquivoRecusado R745("745", "CITIBANK");

// The lines are checked against the code page before the file is created, so
// a refused remittance leaves no file; a failure while writing removes what
// was written.
void SalvarRemessa(const QString &ANomeArquivo, const QStringList &ALinhas)
{
    // The check and the writer share this name; if they differed, a line could pass the check and
    // still fail while being written.
    const QString codificacao = QStringLiteral("Windows-1252");
    for (int i = 0; i < ALinhas.size(); ++i)
        (void)EncodeText(ALinhas[i], codificacao, {ANomeArquivo, i + 1});
    try {
        // Declared inside the try so that unwinding destroys the writer before the handler removes
        // the file; some platforms refuse to delete a file that is still open.
        TextFileWriter arquivo(ANomeArquivo, codificacao);
        for (const QString &linha : ALinhas)
            arquivo.writeLine(linha);
        // Closed explicitly, still inside the try, so that an error raised by closing also leads
        // to the removal.
        arquivo.close();
    } catch (...) {
        QFile::remove(ANomeArquivo);
        // Passes on the original exception, so the caller sees why the writing failed.
        throw;
    }
}

QString MensagemLayout(const QString &ANomeArquivo, const char *ALayout)
{
    return ANomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout ") +
           QLatin1StringView(ALayout);
}

// Finds the plug-in by a built name: code "001" looks up "TbolBanco001". An unknown code throws,
// so callers can use the reference without a null test. That matters for return files, whose code
// is cut straight out of the header line.
const TbolBancoPlugin &PluginDoBanco(const QString &ACodigo)
{
    const TbolBancoPlugin *p = FindBancoClass(QStringLiteral("TbolBanco") + ACodigo);
    if (!p)
        throw Exception(
            QStringLiteral("Processamento de arquivos remessa / retorno para o banco %1 não está disponível")
                .arg(ACodigo));
    return *p;
}

} // namespace

// Answers which file object serves a bank code, or null for a code outside the table; the two
// plug-in hooks turn null into their own messages. Codes are compared as exact text, so "1" does
// not find "001".
const TbolArquivoCobranca *ArquivoCobrancaDoBanco(QStringView ACodigo)
{
    // One line per registered bank.
    static const std::pair<const char *, const TbolArquivoCobranca *> arquivos[] = {
        {"001", &R001},
        {"004", &R004},
        {"021", &R021},
        {"033", &R033},
        {"094", &Nenhum},
        {"104", &ArquivoCobrancaCaixa()},
        {"212", &R212},
        {"224", &Nenhum},
        {"237", &Nenhum},
        {"246", &R246},
        {"275", &R275},
        {"329", &Nenhum},
        {"341", &ArquivoCobrancaItau()},
        {"347", &R347},
        {"356", &R356},
        {"399", &R399},
        {"409", &R409},
        {"422", &R422},
        {"453", &R453},
        {"457", &Nenhum},
        {"479", &R479},
        {"604", &R604},
        {"643", &R643},
        {"653", &ArquivoCobrancaIndusval()},
        {"707", &Nenhum},
        {"745", &R745},
        {"748", &Nenhum},
        {"756", &Nenhum},
    };
    // The scan stops at the first match, so a second line for the same code would never be
    // reached.
    for (const auto &[codigo, arquivo] : arquivos)
        if (ACodigo == QLatin1StringView(codigo))
            return arquivo;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The plug-in hooks

bool TbolBancoPlugin::GerarRemessa(TbolCobranca &ACobranca, QStringList &Remessa) const
{
    // The lookup uses the plug-in's own code, not the one quoted in messages: plug-in 275 gets
    // R275, whose refusal then quotes 356.
    const TbolArquivoCobranca *arquivo = ArquivoCobrancaDoBanco(Codigo());
    if (!arquivo)
        throw Exception(
            QStringLiteral("A geração de arquivo remessa para o banco %1 não está disponível").arg(Codigo()));
    return arquivo->GerarRemessa(ACobranca, Remessa);
}

// Mirrors GerarRemessa: the same table lookup, with a message of its own for a bank that has no
// entry.
bool TbolBancoPlugin::LerRetorno(TbolCobranca &ACobranca, const QStringList &Retorno) const
{
    const TbolArquivoCobranca *arquivo = ArquivoCobrancaDoBanco(Codigo());
    if (!arquivo)
        throw Exception(QStringLiteral("O processamento de arquivo retorno do banco %1 não está disponível")
                            .arg(Codigo()));
    return arquivo->LerRetorno(ACobranca, Retorno);
}

// ---------------------------------------------------------------------------
// The collection component

bool TbolCobranca::GerarRemessa()
{
    // Must come before Titulos[0] is read below.
    if (Titulos.Count() == 0)
        throw Exception(
            QStringLiteral("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    // A test remittance keeps its kind. Any other value, such as the tmRetorno left by an earlier
    // LerRetorno, becomes tmRemessa before the plug-in sees the component.
    if (TipoMovimento != tmRemessa && TipoMovimento != tmRemessaTeste)
        TipoMovimento = tmRemessa;
    // The first title alone decides the bank; the other titles' banks are not compared with it
    // here.
    const QString codigo = CodigoBancoTitulo(Titulos[0]);
    QStringList remessa;
    // The lines are built completely in memory first, so an exception from the plug-in leaves the
    // disk untouched.
    const bool gerado = PluginDoBanco(codigo).GerarRemessa(*this, remessa);
    if (gerado)
        SalvarRemessa(NomeArquivo, remessa);
    return gerado;
}

bool TbolCobranca::LerRetorno()
{
    // Cleared before any check, so a missing, short or refused file also leaves the collection
    // empty.
    Titulos.Clear();
    if (!QFileInfo::exists(NomeArquivo))
        throw Exception(QStringLiteral("O arquivo %1 não foi localizado").arg(NomeArquivo));
    const QStringList linhas = TextFileReader(NomeArquivo).lines();
    // A file this short is answered with False instead of an exception, and LayoutArquivo and
    // TipoMovimento keep their previous values.
    if (linhas.size() < 3)
        return false;

    const QString &primeira = linhas[0];
    QString codigo;
    // The layout is told by the exact length of the first line, 240 or 400 characters; any other
    // length is refused.
    if (primeira.size() == 240) {
        // Assigned before the header is verified, so the property keeps this layout even when the
        // next test throws.
        LayoutArquivo = laCNAB240;
        // Index 142 is position 143 of the CNAB240 header, where 2 marks a return file.
        if (primeira[142] != u'2')
            throw Exception(MensagemLayout(NomeArquivo, "CNAB240"));
        codigo = primeira.left(3);
    } else if (primeira.size() == 400) {
        LayoutArquivo = laCNAB400;
        if (!primeira.startsWith(u"02RETORNO01COBRANCA"))
            throw Exception(MensagemLayout(NomeArquivo, "CNAB400"));
        // Index 76 is position 77, so the bank code is taken from positions 77 to 79; in CNAB240
        // it opens the line.
        codigo = primeira.mid(76, 3);
    } else {
        LayoutArquivo = laOutro;
        throw Exception(MensagemLayout(NomeArquivo, "CNAB240 ou CNAB400"));
    }
    // Set before the plug-in runs, so its reader already finds the component in return mode.
    TipoMovimento = tmRetorno;
    PluginDoBanco(codigo).LerRetorno(*this, linhas);
    return true;
}

// ---------------------------------------------------------------------------
// What the layouts share

TbolRegistro &TbolRegistro::x(std::string_view ACampo, const QString &AValor, QChar AFill)
{
    // The field's own length and alignment come from the record layout, so callers give neither.
    // FormatarTexto takes the opposite flag, hence the negation of alignRight.
    const RecordField *f = layout().find(ACampo);
    if (!f)
        return set(ACampo, AValor); // the record's error for a field it does not have
    return set(ACampo, FormatarTexto(AValor, f->length, !f->alignRight, AFill));
}

// Unlike x, this only strips outer blanks and leaves the fitting to set. It returns the record so
// that calls can be chained.
TbolRegistro &TbolRegistro::n(std::string_view ACampo, const QString &AValor)
{
    set(ACampo, AValor.trimmed());
    return *this;
}

// The record's layout must have all five fields, because x on a missing one ends in the record's
// error.
TbolRegistro &TbolRegistro::endereco(const TbolEndereco &e)
{
    // The blanks are added even around empty parts: "Rua A", "10" and an empty complement give
    // "Rua A 10 " with a trailing blank. The postal code is the one field filled with zeros.
    return x("ENDERECO", e.Rua + u' ' + e.Numero + u' ' + e.Complemento)
        .x("BAIRRO", e.Bairro)
        .x("CEP", e.CEP, u'0')
        .x("CIDADE", e.Cidade)
        .x("ESTADO", e.Estado);
}

// Formats the code to three characters, the form used to build plug-in names and to search the
// file table.
QString CodigoBancoTitulo(const TbolTitulo &ATitulo)
{
    return FormatarTexto(ATitulo.Cedente.ContaBancaria.Banco.Codigo(), 3);
}

// Never returns normally. It quotes both numbers of the title so that the user can find it among
// the others.
void OcorrenciaInvalida(const TbolTitulo &ATitulo)
{
    throw Exception(QStringLiteral("Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2")
                        .arg(ATitulo.NossoNumero, ATitulo.SeuNumero));
}

// Counts the whole days from the due date to AData and refuses a count too wide for a field of
// ADigitos digits. With two digits, 99 is accepted and 100 throws, quoting a maximum of 99.
int DiasAposVencimento(const TbolTitulo &ATitulo, const DateTime &AData, int ADigitos,
                       const QString &AInstrucao)
{
    // Truncation drops the time of day towards zero, so 9.75 days count as 9. A date before the
    // due date gives a negative count, which the limit below does not stop.
    const double dias = std::trunc(AData - ATitulo.DataVencimento);
    if (dias >= std::pow(10.0, ADigitos))
        throw Exception(
            QStringLiteral("O prazo de %1 de %2 dias após o vencimento não cabe no arquivo remessa "
                           "(máximo de %3 dias) - Nosso número: %4 / Seu número: %5")
                .arg(AInstrucao)
                .arg(qint64(dias))
                .arg(qint64(std::pow(10.0, ADigitos)) - 1)
                .arg(ATitulo.NossoNumero, ATitulo.SeuNumero));
    return int(dias);
}

// AIndice is zero-based and must lie inside ALinhas; the location handed to the parser is
// one-based, to match the line numbers a user sees.
FixedRecord LerRegistro(const RecordLayout &ALayout, const TbolCobranca &ACobranca,
                        const QStringList &ALinhas, int AIndice)
{
    return FixedRecord::parse(ALayout, ALinhas[AIndice], {ACobranca.NomeArquivo, AIndice + 1},
                              LineLength::Lenient);
}

std::int64_t NumeroAparado(const FixedRecord &ARegistro, std::string_view ACampo)
{
    const QString texto = ARegistro.text(ACampo);
    // Empty text starts as not ok and so reaches the record's own conversion below. The comparison
    // accepts ASCII digits only, not other Unicode digits.
    bool ok = !texto.isEmpty();
    for (QChar c : texto)
        ok = ok && c >= u'0' && c <= u'9';
    // Eighteen digits fit a signed 64-bit integer whatever their values, so this conversion cannot
    // overflow; "000123" gives 123. Longer text is left to the record's conversion.
    if (ok && texto.size() <= 18)
        return texto.toLongLong();
    return ARegistro.number(ACampo); // the field's conversion error, with file, line and position
}

// Reads the field as cents with no decimal mark: "0000012345" becomes 123.45.
Currency ValorAparado(const FixedRecord &ARegistro, std::string_view ACampo)
{
    return Currency::fromCents(NumeroAparado(ARegistro, ACampo));
}

// Accepts the code with or without its leading zero, as layouts differ in field width. Anything
// else, blank included, gives tiOutro and no error.
TTipoInscricao TipoInscricaoLido(const QString &ACodigo)
{
    if (ACodigo == u"01" || ACodigo == u"1")
        return tiPessoaFisica;
    if (ACodigo == u"02" || ACodigo == u"2")
        return tiPessoaJuridica;
    return tiOutro;
}

// Both ends of a range are included, and the first match wins, so a narrow range must stand before
// a wider one that overlaps it. A code outside the table becomes toRetornoOutrasOcorrencias
// instead of an error.
TTipoOcorrencia OcorrenciaLida(std::initializer_list<TbolOcorrenciaLida> ATabela, std::int64_t ACodigo)
{
    for (const TbolOcorrenciaLida &o : ATabela)
        if (ACodigo >= o.Primeiro && ACodigo <= o.Ultimo)
            return o.Ocorrencia;
    return toRetornoOutrasOcorrencias;
}
