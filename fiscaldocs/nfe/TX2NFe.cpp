/*
 * Builds the TX2 text of one NF-e as a list of lines in nota.NFe, running queries and turning
 * their columns into fields. montarTX2NFe drives a builder in a fixed order: header, references,
 * billing, export and observation fields, XML authorisations, items, payments and e-mail, then
 * closes and stores the text. The header comes early because it finds the access key and the
 * company that the item query needs, and the payment step reads the intermediary indicator back
 * from lines already written. Refusals are exceptions, so a refused note's text is neither closed
 * nor stored.
 */
#include "fiscaldocs/nfe/TX2NFe.h"

#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/gateway/TX2.h"
#include "fiscaldocs/nfe/TX2NFeSQL.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <memory>

namespace {

const QString BaseDados = QStringLiteral("Data_Base");

// A statement on Data_Base, planned once for the many rows of a note.
std::unique_ptr<Query> Comando(const char *sql, bool preparar = false)
{
    auto q = std::make_unique<Query>(BaseDados);
    q->SQL->SetText(QString::fromUtf8(sql));
    if (preparar)
        q->Prepare();
    return q;
}

// Closing first makes a query that is already open run again with its current binds.
void Abre(Query &q)
{
    q.Close();
    q.Open();
}

// Every row of the query as one part "INCLUIRPARTE=<parte>" ... "SALVARPARTE=<parte>".
void AdicionaPartes(QStringList &linhas, Query &q, const QString &parte)
{
    // No rows means no part at all; two rows with the part Nref give two separate
    // INCLUIRPARTE/SALVARPARTE pairs.
    for (q.First(); !q.Eof(); q.Next()) {
        linhas << QStringLiteral("INCLUIRPARTE=") + parte;
        adicionarCamposTX2(linhas, q);
        linhas << QStringLiteral("SALVARPARTE=") + parte;
    }
}

// The first row's fields as plain fields.
void AdicionaPrimeiraLinha(QStringList &linhas, Query &q)
{
    // Further rows are ignored, and an empty result adds no line.
    if (!q.IsEmpty()) {
        q.First();
        adicionarCamposTX2(linhas, q);
    }
}

// The environment of a gateway status reply ("AMBIENTE=2 - Homologação|...").
QString AmbienteDoStatus(const QString &resposta)
{
    // For "AMBIENTE=2 - Homologação|X" the text after the 9 characters of the label is "2 -
    // Homologação|X", and the cut at the bar leaves "2 - Homologação". A reply without the label
    // gives an empty text.
    const int inicio = resposta.indexOf(QStringLiteral("AMBIENTE="));
    if (inicio < 0)
        return {};
    QString valor = resposta.mid(inicio + 9);
    const int fim = valor.indexOf(QRegularExpression(QStringLiteral("[|;\\r\\n]")));
    if (fim >= 0)
        valor.truncate(fim);
    return valor.trimmed();
}

// The environment's text for the payment parts: the label's, else the
// gateway's status, else "P".
QString TextoAmbientePagamento(const ContextoTX2NFe &contexto)
{
    if (!contexto.ambiente.isEmpty())
        return contexto.ambiente;
    // The gateway is asked only when a client with a server address is at hand; a reply that names
    // no environment falls through to the default below.
    if (contexto.cliente && !contexto.cliente->ServerURL().isEmpty()) {
        const QString ambiente = AmbienteDoStatus(contexto.cliente->Get(QStringLiteral("/ManagerAPIWeb/nfce/status")));
        if (!ambiente.isEmpty())
            return ambiente;
    }
    return QStringLiteral("P");
}

void Log(const ContextoTX2NFe &contexto, const QString &texto, int cor)
{
    if (contexto.cliente)
        contexto.cliente->exibirLog(texto, cor);
}

// The payment-code gate: the red line, the note back to editing, a silent end.
[[noreturn]] void RecusaCodigoPagamento(const TNFe &nota, const ContextoTX2NFe &contexto, const DateTime &vigencia,
                                        const QString &ambiente)
{
    // Logged before the throw, because this line is where the clerk learns the reason.
    Log(contexto, TextoCodigoPagamentoNaoVigente(vigencia, ambiente), CorLogFalha);
    // The caller's own way of reopening the note is preferred; without one the statement is run
    // directly. Either way the note is reopened before the exception leaves.
    if (contexto.setarSituacaoNFeDigitacao) {
        contexto.setarSituacaoNFeDigitacao(nota.id_nota);
    } else {
        Query q(BaseDados);
        q.SQL->SetText(QString::fromUtf8(TX2NFeSQL::NotaEmDigitacao));
        q.ParamByName(QStringLiteral("id_nota")).SetAsInteger(nota.id_nota);
        q.ExecSQL();
    }
    throw Abort();
}

// The Nref queries in the order of the text: the complemented notes, the
// indirect export, the returned notes, the documents of inbound and of
// outbound notes, the fiscal-printer coupons, the coupons, the producers'
// notes, the returned indirect exports.
struct ConsultaReferencia {
    const char *sql;
    const char *tipo; // the kind bound to :tipo, null when the statement names it
};
// The order of this table is the order of the references in the text. A null kind must go with a
// statement that has no :tipo, since the loop then skips that bind.
const ConsultaReferencia ConsultasReferencia[] = {
    {TX2NFeSQL::RefChave, "COMPLEMENTO"},
    {TX2NFeSQL::RefChave, "EXPORTACAO_INDIRETA"},
    {TX2NFeSQL::RefChave, "DEVOLUCAO"},
    {TX2NFeSQL::RefDocumentos, "ENTRADA"},
    {TX2NFeSQL::RefDocumentos, "SAIDA"},
    {TX2NFeSQL::RefECF, nullptr},
    {TX2NFeSQL::RefChave, "CUPOM"},
    {TX2NFeSQL::RefProdutor, nullptr},
    {TX2NFeSQL::RefChave, "DEVOLUCAO_EXP_IND"},
};

// The statements one note runs, the item ones planned once.
class MontadorTX2NFe
{
public:
    // Keeps references only, so the note and the context must outlive the builder; montarTX2NFe
    // uses it as a temporary within one call.
    MontadorTX2NFe(TNFe &nota, const ContextoTX2NFe &contexto) : nota_(nota), contexto_(contexto) {}

    void monta();

private:
    void cabecalho();
    void referencias();
    void cobranca();
    void itens();
    void declaracoesImportacao(int idItem);

    TNFe &nota_;
    const ContextoTX2NFe &contexto_;
    // Set by the header step and bound by the item query; stays 0 when the note's data row is not
    // found.
    int empresa_ = 0;
    QString modelo_;
    // The environment's letter, set before the header step because both the header and the item
    // queries bind it.
    QString ambiente_;
};

void MontadorTX2NFe::monta()
{
    // Clearing first lets the same note be built again without doubling its lines.
    nota_.NFe.clear();
    nota_.NFe << QStringLiteral("INCLUIR");
    ambiente_ = LetraAmbiente(contexto_.ambiente);
    cabecalho();
    referencias();
    cobranca();
    // Both queries add plain fields at note level, so they must run outside any open part or item.
    for (const char *sql : {TX2NFeSQL::TagsNFeExportacao, TX2NFeSQL::ObsCont}) {
        auto q = Comando(sql);
        q->ParamByName(QStringLiteral("id_nota")).SetAsInteger(nota_.id_nota);
        q->Open();
        AdicionaPrimeiraLinha(nota_.NFe, *q);
    }
    adicionarAutXMLTX2NFe(nota_);
    itens();
    // Must follow the header, since it searches the lines written so far for the intermediary
    // indicator and may remove that line.
    adicionarPagamentosTX2NFe(nota_, contexto_);
    adicionarEmailTX2NFe(nota_);
    nota_.NFe << QStringLiteral("SALVAR");
    // Stored last, so only a text that passed the refusals and was closed reaches the database.
    gravarTX2NFe(nota_);
}

void MontadorTX2NFe::cabecalho()
{
    auto dados = Comando(TX2NFeSQL::DadosNota);
    dados->ParamByName(QStringLiteral("id_nota")).SetAsInteger(nota_.id_nota);
    dados->Open();
    // Without a data row the flags below read 0 and no hash is made; the check of the access key
    // further down then decides whether the build goes on.
    const bool existe = !dados->IsEmpty();
    empresa_ = existe ? dados->FieldByName(QStringLiteral("codigo_empresa")).AsInteger() : 0;

    // The technical responsible's hash, only when the company sends it; the
    // CSRT itself never leaves this function.
    QString hash;
    // The key is taken from the note's data here, not from the tags query, because that query
    // needs the hash as a bind before it can run.
    if (existe && dados->FieldByName(QStringLiteral("envia_hash_resp_tecnico")).AsInteger() == 1)
        hash = hashCSRTDaEmpresa(empresa_, dados->FieldByName(QStringLiteral("chave_acesso")).AsString());

    auto tags = Comando(TX2NFeSQL::TagsNFe);
    const auto flag = [&](const char *coluna) {
        return existe ? dados->FieldByName(QString::fromLatin1(coluna)).AsInteger() : 0;
    };
    tags->ParamByName(QStringLiteral("id_nota")).SetAsInteger(nota_.id_nota);
    tags->ParamByName(QStringLiteral("existeCST900")).SetAsInteger(flag("existe_cst900"));
    tags->ParamByName(QStringLiteral("existeCSTMonofasica")).SetAsInteger(flag("existe_cst_monofasica"));
    tags->ParamByName(QStringLiteral("impressora_edoc")).SetAsString(contexto_.impressoraEdoc);
    tags->ParamByName(QStringLiteral("NAO_ENVIA_TRANSP")).SetAsInteger(flag("nao_envia_transp"));
    tags->ParamByName(QStringLiteral("AMBIENTE")).SetAsString(ambiente_);
    tags->ParamByName(QStringLiteral("hashCSRT")).SetAsString(hash);
    tags->Open();

    // The Id is the text "NFe" followed by the 44-digit key, so the key starts at position 3. An
    // empty result gives an empty key and is refused below.
    const QString id = tags->IsEmpty() ? QString() : tags->FieldByName(QStringLiteral("ID_A03")).AsString();
    nota_.chave_acesso = id.mid(3, 44);
    if (nota_.chave_acesso.trimmed().isEmpty())
        throw Exception(QStringLiteral("Atenção! A Chave de acesso não foi gerada corretamente!"));

    // Type 0 is an inbound note, the only kind whose category is checked.
    if (tags->FieldByName(QStringLiteral("tpNF_B11")).AsString() == QStringLiteral("0"))
        validarCategoriaNotaEntrada(nota_.id_nota);
    validarSeriePessoaFisica(tags->FieldByName(QStringLiteral("serie_B07")).AsString(), flag("pessoa_fisica") == 1);
    modelo_ = tags->FieldByName(QStringLiteral("mod_B06")).AsString();
    // Added after the checks, so a refused note has no header fields in its text.
    adicionarCamposTX2(nota_.NFe, *tags);
}

void MontadorTX2NFe::referencias()
{
    for (const ConsultaReferencia &consulta : ConsultasReferencia) {
        auto q = Comando(consulta.sql);
        q->ParamByName(QStringLiteral("id_nota")).SetAsInteger(nota_.id_nota);
        if (consulta.tipo)
            q->ParamByName(QStringLiteral("tipo")).SetAsString(QString::fromLatin1(consulta.tipo));
        // A kind the note does not use returns no rows and leaves no trace in the text.
        q->Open();
        AdicionaPartes(nota_.NFe, *q, QStringLiteral("Nref"));
    }
}

// The invoice, then each instalment, each in its own "INCLUIRCOBRANCA" block.
void MontadorTX2NFe::cobranca()
{
    auto fatura = Comando(TX2NFeSQL::TagsNFeFatura);
    fatura->ParamByName(QStringLiteral("id_nota")).SetAsInteger(nota_.id_nota);
    fatura->Open();
    // Without an invoice row the instalments are not even queried, so they never appear alone.
    if (fatura->IsEmpty())
        return;
    auto duplicatas = Comando(TX2NFeSQL::TagsNFeDuplicatas);
    duplicatas->ParamByName(QStringLiteral("id_nota")).SetAsInteger(nota_.id_nota);
    duplicatas->Open();
    for (DataSet *q : {static_cast<DataSet *>(fatura.get()), static_cast<DataSet *>(duplicatas.get())}) {
        for (q->First(); !q->Eof(); q->Next()) {
            nota_.NFe << QStringLiteral("INCLUIRCOBRANCA");
            adicionarCamposTX2(nota_.NFe, *q);
            nota_.NFe << QStringLiteral("SALVARCOBRANCA");
        }
    }
}

// Each item is one INCLUIRITEM block, and its import, export and fuel parts must be written before
// SALVARITEM closes it.
void MontadorTX2NFe::itens()
{
    auto q = Comando(TX2NFeSQL::TagsNFeItem);
    q->ParamByName(QStringLiteral("id_nota_fiscal")).SetAsInteger(nota_.id_nota);
    q->ParamByName(QStringLiteral("MODELO_DOC")).SetAsString(modeloDocumentoNota(nota_.id_nota));
    q->ParamByName(QStringLiteral("AMBIENTE")).SetAsString(ambiente_);
    q->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(empresa_);
    q->ParamByName(QStringLiteral("NOME_BANCO")).SetAsString(RetornaNomeInstalacao());
    q->Open();
    // The item's id is read by position as the last column: with 50 columns it is field 49. A
    // column added to the end of the statement would break the lookups of all the item's parts.
    const int colunaId = q->FieldCount() - 1;
    for (q->First(); !q->Eof(); q->Next()) {
        const int idItem = q->Fields(colunaId).AsInteger();
        nota_.NFe << QStringLiteral("INCLUIRITEM");
        adicionarCamposTX2(nota_.NFe, *q);
        declaracoesImportacao(idItem);
        adicionarExportacaoItemTX2NFe(nota_.NFe, idItem);
        adicionarDetExportTX2NFe(nota_.NFe, idItem);
        adicionarOrigemCombustivelTX2NFe(nota_.NFe, idItem);
        nota_.NFe << QStringLiteral("SALVARITEM");
    }
}

// Part "DI" holding its parts "ADI".
void MontadorTX2NFe::declaracoesImportacao(int idItem)
{
    auto di = Comando(TX2NFeSQL::TagsNFeItemDI);
    di->ParamByName(QStringLiteral("id_item_nota")).SetAsInteger(idItem);
    di->Open();
    if (di->IsEmpty())
        return;
    auto adicoes = Comando(TX2NFeSQL::TagsNFeItemDIAdicoes);
    // The declaration's id is also the last column of its statement, and it selects the additions
    // below.
    const int colunaId = di->FieldCount() - 1;
    for (di->First(); !di->Eof(); di->Next()) {
        nota_.NFe << QStringLiteral("INCLUIRPARTE=DI");
        adicionarCamposTX2(nota_.NFe, *di);
        // One additions query serves all the declarations, so it is closed and bound to the new id
        // before it is opened again.
        adicoes->Close();
        adicoes->ParamByName(QStringLiteral("id_item_nota_di")).SetAsInteger(di->Fields(colunaId).AsInteger());
        adicoes->Open();
        AdicionaPartes(nota_.NFe, *adicoes, QStringLiteral("ADI"));
        nota_.NFe << QStringLiteral("SALVARPARTE=DI");
    }
}

// An item query of one id.
std::unique_ptr<Query> ConsultaItem(const char *sql, int idItemNota)
{
    auto q = Comando(sql);
    q->ParamByName(QStringLiteral("id_item_nota")).SetAsInteger(idItemNota);
    q->Open();
    return q;
}

// Returns a null string, not just an empty one, when the item has no drawback row; the callers
// test for null to decide whether to write the field.
QString NumeroDrawback(int idItemNota)
{
    auto q = ConsultaItem(TX2NFeSQL::BuscaDrawBack, idItemNota);
    return q->IsEmpty() ? QString() : q->Fields(0).AsString();
}

} // namespace

void montarTX2NFe(TNFe &nota, const ContextoTX2NFe &contexto)
{
    MontadorTX2NFe(nota, contexto).monta();
}

void adicionarAutXMLTX2NFe(TNFe &nota)
{
    auto q = Comando(TX2NFeSQL::TagsNFeAutorizaXML);
    q->ParamByName(QStringLiteral("id_nota")).SetAsInteger(nota.id_nota);
    q->Open();
    AdicionaPartes(nota.NFe, *q, QStringLiteral("AUTXML"));
}

// Writes plain item fields rather than a part, so it has to be called while the item's block is
// open.
void adicionarExportacaoItemTX2NFe(QStringList &linhas, int idItemNota)
{
    auto q = ConsultaItem(TX2NFeSQL::TagsNFeItemExportacao, idItemNota);
    AdicionaPrimeiraLinha(linhas, *q);
}

// Writes one detExport part per indirect export, each repeating the drawback number. Two exports
// with drawback 123 give two parts, both with nDraw_I51=123 and their own ExportInd. With no
// export the drawback gets a part alone, and with neither nothing is written.
void adicionarDetExportTX2NFe(QStringList &linhas, int idItemNota)
{
    auto q = ConsultaItem(TX2NFeSQL::DetExportIndireta, idItemNota);
    bool escreveu = false;
    for (q->First(); !q->Eof(); q->Next()) {
        linhas << QStringLiteral("INCLUIRPARTE=detExport");
        const QString drawback = NumeroDrawback(idItemNota);
        if (!drawback.isNull())
            linhas << QStringLiteral("nDraw_I51=") + drawback;
        linhas << QStringLiteral("INCLUIRPARTE=ExportInd");
        adicionarCamposTX2(linhas, *q);
        linhas << QStringLiteral("SALVARPARTE=ExportInd") << QStringLiteral("SALVARPARTE=detExport");
        escreveu = true;
    }
    if (!escreveu) {
        const QString drawback = NumeroDrawback(idItemNota);
        if (!drawback.isNull())
            linhas << QStringLiteral("INCLUIRPARTE=detExport") << QStringLiteral("nDraw_I51=") + drawback
                   << QStringLiteral("SALVARPARTE=detExport");
    }
}

void adicionarOrigemCombustivelTX2NFe(QStringList &linhas, int idItemNota)
{
    auto q = ConsultaItem(TX2NFeSQL::TagsNFeItemOrigemCombustivel, idItemNota);
    AdicionaPartes(linhas, *q, QStringLiteral("LA18"));
}

// Card payments and other payments take separate paths. With card rows, only those are written as
// YA parts and the method returns; otherwise the general payment query supplies them. Either path
// first refuses a payment code used before its date of force, and a YB part for the intermediary
// may follow.
void adicionarPagamentosTX2NFe(TNFe &nota, const ContextoTX2NFe &contexto)
{
    // Read from the text before the removal further down, which sets this copy to 0 so that the
    // two still agree.
    QString enviou = FlagIntermediador(nota.NFe);
    const QString textoAmbiente = TextoAmbientePagamento(contexto);
    const QString letra = LetraAmbiente(textoAmbiente);
    const int empresa = empresaNotaFiscal(nota.id_nota);
    const QString modelo = modeloDocumentoNota(nota.id_nota);
    const DateTime vigencia = consultarVigenciaNotaTecnica(QStringLiteral("2020.006"), empresa, modelo, 1.00, letra);
    const DateTime hoje = RetornaDataHoraServidor();

    QString cnpjIntermediador;
    QString perfil;
    {
        auto q = Comando(TX2NFeSQL::IntermediadorNota);
        q->ParamByName(QStringLiteral("id_nota")).SetAsInteger(nota.id_nota);
        q->Open();
        if (!q->IsEmpty()) {
            cnpjIntermediador = q->FieldByName(QStringLiteral("cnpj_intermediador")).AsString();
            perfil = q->FieldByName(QStringLiteral("identificacao_perfil")).AsString();
        }
    }
    // The payment statements do not share the same parameters, so each is bound only if present.
    // The values are captured by reference, so a call made after enviou changes binds the new
    // value.
    const auto liga = [&](Query &q) {
        for (const auto &[nome, valor] : {std::pair{QStringLiteral("ENVIOU_B25C"), enviou},
                                          std::pair{QStringLiteral("CNPJ_INTERMED"), cnpjIntermediador},
                                          std::pair{QStringLiteral("ID_PERFIL"), perfil},
                                          std::pair{QStringLiteral("MODELO_DOC"), modelo},
                                          std::pair{QStringLiteral("AMBIENTE"), letra}}) {
            if (Param *p = q.FindParam(nome))
                p->SetAsString(valor);
        }
        if (Param *p = q.FindParam(QStringLiteral("EMPRESA")))
            p->SetAsInteger(empresa);
    };

    auto cartao = Comando(TX2NFeSQL::TagsNFePagamentoCartao);
    cartao->ParamByName(QStringLiteral("id_nota_fiscal")).SetAsInteger(nota.id_nota);
    liga(*cartao);
    cartao->Open();

    auto yb = Comando(TX2NFeSQL::ParteYB);
    const auto parteYB = [&](bool dataVale) {
        // The flag is tested first, so the document type is looked up only for a note that sent
        // the indicator.
        if (enviou == QStringLiteral("1") && tipoDocumentoNota(nota.id_nota) == 1 && dataVale) {
            liga(*yb);
            Abre(*yb);
            AdicionaPartes(nota.NFe, *yb, QStringLiteral("YB"));
        }
    };

    if (!cartao->IsEmpty()) {
        cartao->First();
        if (CodigoPagamentoAntesDaVigencia(cartao->FieldByName(QStringLiteral("TPAG_YA02")).AsString(), hoje, vigencia))
            RecusaCodigoPagamento(nota, contexto, vigencia, textoAmbiente);
        AdicionaPartes(nota.NFe, *cartao, QStringLiteral("YA"));
        // The indicator line stays in the text on this path; only the YB part depends on the date
        // of force.
        parteYB(hoje >= vigencia);
        return;
    }

    // Without card payment the intermediary indicator counts only from a
    // date of force after 01/01/2021 on.
    const bool intermediadorVigente = vigencia > DateTime::fromDate(2021, 1, 1) && hoje >= vigencia;
    if (!intermediadorVigente) {
        for (qsizetype i = 0; i < nota.NFe.size(); ++i) {
            if (nota.NFe[i].section(u'=', 0, 0).compare(QStringLiteral("indIntermed_B25c"), Qt::CaseInsensitive) == 0) {
                // The break right after the removal matters, since the indexes have shifted; only
                // the first matching line goes.
                nota.NFe.removeAt(i);
                enviou = QStringLiteral("0");
                break;
            }
        }
    }
    // Bound after the removal above, so the query sees the flag that matches the text.
    auto parte = Comando(TX2NFeSQL::ParteNFe);
    parte->ParamByName(QStringLiteral("ID_NOTA_FISCAL")).SetAsInteger(nota.id_nota);
    liga(*parte);
    parte->Open();
    // The code is read only when there is a row; an empty result passes on and adds no YA part.
    if (!parte->IsEmpty()) {
        parte->First();
        if (CodigoPagamentoAntesDaVigencia(parte->FieldByName(QStringLiteral("TPAG_YA02")).AsString(), hoje, vigencia))
            RecusaCodigoPagamento(nota, contexto, vigencia, textoAmbiente);
    }
    AdicionaPartes(nota.NFe, *parte, QStringLiteral("YA"));
    // Needs no date test here: when the indicator is not in force, a line that was sent has been
    // removed and its flag set to 0.
    parteYB(true);
}

// Only for an individual issuer. The limits are included: 920 and 969 pass, while 919, 970 and a
// series that is not a number are refused.
void validarSeriePessoaFisica(const QString &serie, bool pessoaFisica)
{
    if (!pessoaFisica)
        return;
    bool ok = false;
    const int numero = serie.trimmed().toInt(&ok);
    if (!ok || numero < 920 || numero > 969)
        throw Exception(QStringLiteral("Atenção! Série ") + serie
                        + QStringLiteral(" não permitida para emitente Pessoa Física. Para este tipo de emitente "
                                         "utilize série entre 920 e 969"));
}

// The order is CSRT first, then the key. Base64 is applied to the raw 20-byte digest, not to its
// hexadecimal text, which gives 28 characters.
QString hashCSRT(const QString &csrt, const QString &chave)
{
    const QByteArray digest = QCryptographicHash::hash((csrt + chave).toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toBase64());
}

QString hashCSRTDaEmpresa(int empresa, const QString &chave)
{
    // Without a key there is nothing to hash, so the CSRT is not even read.
    if (chave.isEmpty())
        return {};
    auto csrt = Comando(TX2NFeSQL::CsrtEmpresa);
    csrt->ParamByName(QStringLiteral("empresa")).SetAsInteger(empresa);
    csrt->Open();
    const QString valor = csrt->Fields(0).AsString();
    // An empty CSRT gives no hash, instead of a plausible-looking hash of the key alone.
    return valor.isEmpty() ? QString() : hashCSRT(valor, chave);
}

QString TextoCodigoPagamentoNaoVigente(const DateTime &vigencia, const QString &ambiente)
{
    // The message names the codes 16 to 19 that CodigoPagamentoAntesDaVigencia tests, so the two
    // must change together.
    return QStringLiteral("Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do dia ")
           + DateTimeToStr(vigencia) + QStringLiteral(" para o ambiente de ") + ambiente + u'.';
}

// Code "17" is too early only while today is before the date; on the date itself it passes. "15",
// "20" and text that is not a number are outside the rule and give false.
bool CodigoPagamentoAntesDaVigencia(const QString &codigo, const DateTime &hoje, const DateTime &vigencia)
{
    bool ok = false;
    const int numero = codigo.trimmed().toInt(&ok);
    return ok && numero >= 16 && numero <= 19 && hoje < vigencia;
}

// The first line with this field name decides, in any letter case. "indIntermed_B25c=1" has its
// sign at position 16 and the rest gives "1"; another number, an empty value or no such line gives
// "0".
QString FlagIntermediador(const QStringList &linhas)
{
    for (const QString &linha : linhas) {
        const int igual = linha.indexOf(u'=');
        if (igual < 0 || linha.left(igual).compare(QStringLiteral("indIntermed_B25c"), Qt::CaseInsensitive) != 0)
            continue;
        const QString valor = linha.mid(igual + 1);
        // Caught before the conversion below, which needs a number.
        if (valor.isEmpty())
            return QStringLiteral("0");
        return StrToInt(valor) == 1 ? QStringLiteral("1") : QStringLiteral("0");
    }
    return QStringLiteral("0");
}
