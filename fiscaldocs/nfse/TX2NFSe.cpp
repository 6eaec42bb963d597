/*
 * Builds one RPS as a list of TX2 lines and stores it. gerarNFSe starts the list, reads the print
 * data, appends the rows of the tag queries in the standard layout or in TORVELA's, and at the end
 * saves the whole text. The helpers append to the list they are given, so the order of the calls
 * is the order of the lines.
 */
#include "fiscaldocs/nfse/TX2NFSe.h"

#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/gateway/TX2.h"
#include "platform/db/Query.h"

namespace {

const QString BaseDados = QStringLiteral("Data_Base");

// The print data of the invoice: titles, their sum and due date, the sum in
// words, the billing address; no row without titles.
const char *const SqlDadosImpressao = R"(SELECT dadosimpressao
  FROM kavro_nfe.vw_dados_impressao_nfse
 WHERE id_nota_fiscal = :id_nota)";

const char *const SqlTags = R"(SELECT * FROM kavro_nfe.tags_nfse(:id_nota, :dados_impressao))";
const char *const SqlTagsTorvela = R"(SELECT * FROM kavro_nfe.tags_nfse_torvela(:id_nota, :dados_impressao))";
const char *const SqlItensTorvela = R"(SELECT * FROM kavro_nfe.itens_nfse_torvela(:id_nota))";

// The titles of the invoice's output note and how many there are.
const char *const SqlFaturas = R"(SELECT t.numero_titulo, to_char(t.data_vencimento, 'DD/MM/YYYY') AS data_vencimento,
       kavro_nfe.valor_rps(t.valor) AS valor, count(*) OVER () AS cont
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_fin.relacionamento_titulo_receber r ON r.sequencial_nota_saida = nf.sequencial_nota_saida
  JOIN kavro_fin.titulo_receber t ON t.sequencial_titulo_receber = r.sequencial_titulo_receber
 WHERE nf.id_nota_fiscal = :id_nota
 ORDER BY t.data_vencimento, t.numero_titulo)";

// An invoice without a row gives empty text, which gerarNFSe treats differently in each layout.
QString dadosImpressao(int idNota)
{
    Query q(BaseDados);
    q.SQL->SetText(QString::fromUtf8(SqlDadosImpressao));
    q.ParamByName(QStringLiteral("id_nota")).SetAsInteger(idNota);
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("dadosimpressao")).AsString();
}

// Every row of a tag statement as fields, each row between `abre` and
// `fecha` when they are given.
void adicionaLinhas(QStringList &linhas, const char *sql, int idNota, const QString *dados, const QString &abre = {},
                    const QString &fecha = {})
{
    Query q(BaseDados);
    q.SQL->SetText(QString::fromUtf8(sql));
    q.ParamByName(QStringLiteral("id_nota")).SetAsInteger(idNota);
    // Null for a statement without :dados_impressao, such as SqlItensTorvela; the two tag
    // statements need it bound.
    if (dados)
        q.ParamByName(QStringLiteral("dados_impressao")).SetAsString(*dados);
    q.Open();
    // A query without rows adds nothing, not even the enclosing marks.
    for (q.First(); !q.Eof(); q.Next()) {
        if (!abre.isEmpty())
            linhas << abre;
        adicionarCamposTX2(linhas, q);
        if (!fecha.isEmpty())
            linhas << fecha;
    }
}

// A single title adds nothing; two titles add two blocks of five lines each, by due date and then
// by title number.
void adicionaFaturas(QStringList &linhas, int idNota)
{
    Query q(BaseDados);
    q.SQL->SetText(QString::fromUtf8(SqlFaturas));
    q.ParamByName(QStringLiteral("id_nota")).SetAsInteger(idNota);
    q.Open();
    // cont is the total repeated on each row, so the first row is enough to decide.
    if (q.IsEmpty() || q.FieldByName(QStringLiteral("cont")).AsInteger() <= 1)
        return;
    for (q.First(); !q.Eof(); q.Next())
        linhas << QStringLiteral("INCLUIRFATURA") << QStringLiteral("NumFatura=") + q.FieldByName(QStringLiteral("numero_titulo")).AsString()
               << QStringLiteral("VencimentoFatura=") + q.FieldByName(QStringLiteral("data_vencimento")).AsString()
               << QStringLiteral("ValorFatura=") + q.FieldByName(QStringLiteral("valor")).AsString() << QStringLiteral("SALVARFATURA");
}

} // namespace

bool CidadeTorvela(const QString &cidade)
{
    return cidade == QLatin1String("TORVELA");
}

QStringList LinhaImpressoraNFSe(const QString &impressora)
{
    if (impressora.isEmpty())
        return {};
    return {QStringLiteral("IMPRESSORA=") + impressora};
}

void gerarNFSe(TNFe &nota, const QString &cidade, const QString &impressora)
{
    // Replaces the list, so lines left from an earlier call do not get into this RPS.
    nota.NFe = QStringList{QStringLiteral("INCLUIRRPS")};
    const QString dados = dadosImpressao(nota.id_nota);
    if (!CidadeTorvela(cidade)) {
        // Only this layout turns empty print data into a blank; the town's query below gets the
        // text as it is.
        const QString dadosOuBranco = dados.isEmpty() ? QStringLiteral(" ") : dados;
        adicionaLinhas(nota.NFe, SqlTags, nota.id_nota, &dadosOuBranco);
        nota.NFe << LinhaImpressoraNFSe(impressora);
        adicionarEmailTX2NFSe(nota);
        nota.NFe << QStringLiteral("SALVARRPS");
    } else {
        adicionaLinhas(nota.NFe, SqlTagsTorvela, nota.id_nota, &dados);
        // Here SALVARRPS comes before the title and service blocks, while the standard layout ends
        // with it, after the e-mail lines.
        nota.NFe << LinhaImpressoraNFSe(impressora) << QStringLiteral("SALVARRPS");
        adicionaFaturas(nota.NFe, nota.id_nota);
        adicionaLinhas(nota.NFe, SqlItensTorvela, nota.id_nota, nullptr, QStringLiteral("INCLUIRSERVICO"),
                       QStringLiteral("SALVARSERVICO"));
        adicionarEmailTX2NFSe(nota);
    }
    // Last, so the text handed over for storing holds the whole RPS in both layouts.
    gravarTX2NFe(nota);
}
