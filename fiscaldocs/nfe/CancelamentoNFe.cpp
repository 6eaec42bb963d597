/*
 * Carries the cancellation of NF-e and CT-e documents from the checks on a selection to the rows
 * written in the database. The rule functions work on the values they are given and answer with a
 * text, where an empty refusal means go on. The database functions go through a few local helpers
 * on the Data_Base connection. A document is first reserved in a committed block of its own;
 * afterwards it is handed back, kept pending with its justification, or recorded as cancelled. The
 * two functions that run the product's own cancellation open no transaction, so their caller must
 * hold one and commit it.
 */
#include "fiscaldocs/nfe/CancelamentoNFe.h"

#include "fiscaldocs/gateway/CicloEdoc.h"

#include "fiscaldocs/nfe/CancelamentoNFeSQL.h"
#include "foundation/U_KAVRO.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

#include <initializer_list>
#include <utility>

namespace {

using Binds = std::initializer_list<std::pair<const char *, Variant>>;

// Thrown by reserva when its update changes no row, that is, when the document was not in the
// situation the statement asks for.
const QString TextoNaoAutorizada =
    QStringLiteral("Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na situação \"Autorizada\"!");
const QString TextoCTeNaoAutorizado = QStringLiteral("Atenção! Somente é permitido cancelar uma CTe na situação \"Autorizada\"!");

// Looks the connection up by name on each call, so no pointer to it is kept here, and a missing
// connection ends in a readable exception instead of a null dereference.
Database &base()
{
    Database *b = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!b)
        throw Exception(QStringLiteral("Banco de dados não conectado."));
    return *b;
}

// One statement on Data_Base with its binds; the rows it changed.
int executa(const char *sql, Binds binds)
{
    Query q(base());
    q.SQL->SetText(QString::fromUtf8(sql));
    // The list refers to temporaries of the caller's expression, which live until the call ends;
    // the values are handed to the query here and the list must not be stored.
    for (const auto &[nome, valor] : binds)
        q.ParamByName(QString::fromLatin1(nome)).SetValue(valor);
    q.ExecSQL();
    return q.RowsAffected();
}

// True when the query returns at least one row; the contents of the rows are not read.
bool existe(const char *sql, Binds binds)
{
    Query q(base());
    q.SQL->SetText(QString::fromUtf8(sql));
    for (const auto &[nome, valor] : binds)
        q.ParamByName(QString::fromLatin1(nome)).SetValue(valor);
    q.Open();
    return !q.IsEmpty();
}

// The document set to P by `sql` in a block of its own, committed; none
// taken: `recusa`.
void reserva(const char *sql, const char *chave, int id, const QString &prefixo, const QString &recusa)
{
    // Declared outside the try so that the refusal below is thrown outside it too. Thrown inside,
    // it would be caught and come out with the prefix of a database error.
    int tomadas = 0;
    try {
        OwnTransaction bloco(base());
        // The block commits before the count is tested, so a reservation is already visible to
        // other sessions when the function returns.
        tomadas = executa(sql, {{chave, Variant(id)}});
        bloco.Commit();
    } catch (const std::exception &e) {
        throw Exception(prefixo + QStringLiteral("\r\n") + TraduzMensagemErro(QString::fromUtf8(e.what())));
    }
    if (tomadas == 0)
        throw Exception(recusa);
}

// Unlike reserva, ignores how many rows changed: a document the statement does not match is passed
// over without an error. Database errors reach the caller untranslated.
void devolve(const char *sql, const char *chave, int id)
{
    OwnTransaction bloco(base());
    executa(sql, {{chave, Variant(id)}});
    bloco.Commit();
}

QString juntaNumeros(const QStringList &numeros)
{
    return numeros.join(u',');
}

} // namespace

// Blankness is tested on a trimmed copy, but the pending text is returned with its spaces. Only a
// null stored value leads to the fixed text; a stored value that is blank but not null is returned
// as it is.
QString JustificativaDoCancelamento(const QString &pendente, const Variant &armazenada)
{
    if (!pendente.trimmed().isEmpty())
        return pendente;
    if (!armazenada.isNull())
        return armazenada.toString();
    return QStringLiteral("Erro na Digitação da Nota Fiscal");
}

// One value of 1 or more is enough to avoid null, and then porLinha alone decides. With pendente
// 0, daLinha 7 and porLinha false the result is 0, not null and not 7.
Variant ValorPorDocumento(int pendente, int daLinha, bool porLinha)
{
    if (pendente < 1 && daLinha < 1)
        return Variant();
    return EscolheValor(porLinha, Variant(daLinha), Variant(pendente));
}

bool JustificativaAceita(const QString &justificativa)
{
    // Counts UTF-16 units without trimming, so spaces count: 15 passes and 14 does not.
    return justificativa.size() >= 15;
}

QString TextoDoRetornoCancelamento(const QString &resposta, const QString &delimitador)
{
    // An empty delimiter would be found at position 0 and cut nothing, so "|" takes its place.
    const QString d = delimitador.isEmpty() ? QStringLiteral("|") : delimitador;
    QString resto = resposta;
    // Each round drops one field with its delimiter: "10|135|Evento|x" becomes "135|Evento|x" and
    // then "Evento|x". Later delimiters stay in the text. If a delimiter is missing the rest
    // becomes empty, and a further round leaves it empty.
    for (int i = 0; i < 2; ++i) {
        const qsizetype fim = resto.indexOf(d);
        resto = fim < 0 ? QString() : resto.mid(fim + d.size());
    }
    return resto;
}

QString XmlDoCancelamento(const QString &resposta)
{
    static const QString fecho = QStringLiteral("</procCancNFe>");
    // A reply of 9 characters or fewer leaves an empty text, in which the closing tag is not
    // found, so the result is empty.
    const QString texto = resposta.mid(9);
    const qsizetype fim = texto.indexOf(fecho);
    return fim < 0 ? QString() : texto.left(fim + fecho.size());
}

QStringList CodigosCancelamentoAceito()
{
    return {QStringLiteral("101"), QStringLiteral("135"), QStringLiteral("155")};
}

// The two functions below pass their reason through here, which keeps one wording for a
// cancellation left in processing.
QString TextoCancelamentoPendente(const QString &documento, const QString &motivo)
{
    return CicloEdoc::TextoEmProcessamento(documento, motivo);
}

QString TextoCancelamentoSemResposta(const QString &documento, const QString &falha)
{
    return TextoCancelamentoPendente(documento, QStringLiteral("o Manager e-Doc não respondeu ao cancelamento (") + falha + u')');
}

QString TextoCancelamentoNaoGravado(const QString &documento, const QString &protocolo, const QString &falha)
{
    return TextoCancelamentoPendente(documento, QStringLiteral("o Manager e-Doc aceitou o cancelamento (protocolo ") + protocolo
                                                    + QStringLiteral("), mas ele não foi gravado: ") + falha);
}

QString SemOK(const QString &resposta)
{
    // QString::remove changes the string in place, so it works on a copy.
    return QString(resposta).remove(QStringLiteral("OK,"));
}

// Walks the notes once to collect facts, then picks a single refusal by priority: notes not
// authorized, nothing left to cancel, emission form, closed slaughter map, collection guides. Only
// the first that applies is reported, so solving it can bring up the next.
VerificacaoCancelamento VerificaCancelamentoNFe(const QList<NotaParaCancelar> &notas, int formaSelecionada, bool sigsif,
                                                bool guia)
{
    VerificacaoCancelamento v;
    QStringList naoAutorizadas;
    int contadas = 0, scan = 0;
    for (const NotaParaCancelar &n : notas) {
        if (n.temBoletim) {
            // The number is padded to 8 digits, 8402 showing as 00008402; a longer one is not cut.
            v.informacoes << QStringLiteral("Nota fiscal [") + n.numero.rightJustified(8, u'0') + QStringLiteral("] \r\n")
                                 + QStringLiteral("contem Ocorrencia de Devolução não podendo ser cancelada!");
            // A note with a bulletin is neither counted nor checked for its situation or form. A
            // selection made only of such notes therefore ends with contadas at 0 and the request
            // to select a note, besides its informations.
            continue;
        }
        if (n.situacao != QStringLiteral("A"))
            naoAutorizadas << n.numero;
        ++contadas;
        // Form 3 is SCAN. Such notes need SCAN as the selected form, but the opposite is not
        // refused: with 3 selected, notes of other forms pass.
        if (n.formaEmissao == 3)
            ++scan;
    }
    if (!naoAutorizadas.isEmpty())
        v.recusa = QStringLiteral("Não é permitido o cancelamento da(s) nota(s) ") + juntaNumeros(naoAutorizadas)
                   + QStringLiteral(" pois somente é permitido o cancelamento de notas fiscais Autorizadas! ");
    else if (contadas == 0)
        v.recusa = QStringLiteral("Atenção! Selecione uma nota para prosseguir! ");
    else if (formaSelecionada != 3 && scan > 0)
        v.recusa = QStringLiteral("Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe NFe selecionada "
                                  "transmitida em Contigência SCAN ");
    else if (sigsif)
        v.recusa = QStringLiteral("Atenção! Operação não permitida, Data de Abate está fechada na Apuração do Mapa de Abate "
                                  "SIGSIF. Caso seja necessário reabra a apuração.!");
    else if (guia)
        v.recusa = QStringLiteral("Atenção! Operação não permitida, Nota(s) de Entrada de Acerto selecionada(s) possui(em) "
                                  "Guia(s) de Recolhimento de ICMS vinculada(s). Deverá excluir todas as Guia Recolhimento "
                                  "ICMS Antes de prosseguir com o cancelamento.");
    return v;
}

// Follows the priority of the NF-e check for its first three refusals. An empty list has no
// unauthorized number, so it falls through to the request to select a CT-e.
QString RecusaCancelamentoCTe(const QList<NotaParaCancelar> &ctes, int formaSelecionada)
{
    QStringList naoAutorizadas;
    int scan = 0;
    for (const NotaParaCancelar &c : ctes) {
        if (c.situacao != QStringLiteral("A"))
            naoAutorizadas << c.numero;
        if (c.formaEmissao == 3)
            ++scan;
    }
    if (!naoAutorizadas.isEmpty())
        return QStringLiteral("Não é permitido o cancelamento da(s) CTe(s) ") + juntaNumeros(naoAutorizadas)
               + QStringLiteral(" pois somente é permitido o cancelamento de CTe Autorizadas! ");
    if (ctes.isEmpty())
        return QStringLiteral("Atenção! Selecione uma CTe para prosseguir! ");
    if (formaSelecionada != 3 && scan > 0)
        return QStringLiteral("Atenção! Para prosseguir altere o modo de emissão para SCAN, pois existe CTe selecionada "
                              "transmitida em Contigência SCAN ");
    return {};
}

QString RecusaAcaoNFe(AcaoNFe acao, const QList<NotaParaCancelar> &notas)
{
    QStringList falham;
    for (const NotaParaCancelar &n : notas) {
        const bool autorizadaOuCancelada = n.situacao.startsWith(u'A') || n.situacao.startsWith(u'C');
        // Printing takes "A", or "D" and "P" when the emission form is not 1: a note in P with
        // form 3 passes, with form 1 it fails. Export and e-mail ignore the form and look only at
        // the first letter, A or C.
        const bool falha = acao == AcaoNFe::Autorizada
                               ? n.situacao != QStringLiteral("A")
                                     && ((n.situacao != QStringLiteral("D") && n.situacao != QStringLiteral("P"))
                                         || n.formaEmissao == 1)
                               : !autorizadaOuCancelada;
        if (falha)
            falham << n.numero;
    }
    const QString lista = juntaNumeros(falham);
    if (!falham.isEmpty()) {
        switch (acao) {
        case AcaoNFe::ExportaXml:
            return QStringLiteral("A(s) nota(s) ") + lista
                   + QStringLiteral(" selecionada(s) não podem ser exportadas! Somente é permitido exportar XML de notas "
                                    "fiscais Autorizadas ou Canceladas! ");
        case AcaoNFe::ReenviarEmail:
            return QStringLiteral("Para a(s) nota(s) ") + lista
                   + QStringLiteral(" selecionada(s) não é permitido envio de email! Somente é permitido enviar e-mail de "
                                    "notas fiscais Autorizadas ou Canceladas! ");
        case AcaoNFe::Autorizada:
            return QStringLiteral("Não é permitido a impressão dos Documentos da(s) nota(s) ") + lista
                   + QStringLiteral(" pois somente é permitido a impressão de Documentos de notas fiscais Autorizadas ou "
                                    "Emitidas em Contingência! ");
        }
    }
    // Reached with no failing note, which is also the case of an empty selection, so that has to
    // be told apart here.
    if (notas.isEmpty())
        return QStringLiteral("Atenção! Selecione uma nota para prosseguir! ");
    return {};
}

// Returns normally only when the note was taken. A database error and a note not available both
// throw, with different texts, so the caller must not go on after an exception.
void reservarNFeParaCancelamento(int idNota)
{
    reserva(CancelamentoNFeSQL::ReservaParaCancelamento, "id_nota", idNota, QStringLiteral("Problemas ao setar a NFe em processamento"),
            TextoNaoAutorizada);
}

void devolverNFeAutorizada(int idNota)
{
    devolve(CancelamentoNFeSQL::DevolveAutorizada, "id_nota", idNota);
}

void guardarCancelamentoPendenteNFe(int idNota, const QString &justificativa, const QString &dataCancelamento)
{
    // The date is bound as text in the form the statement expects. The number of rows changed is
    // not checked, so an unknown note raises nothing here.
    OwnTransaction bloco(base());
    executa(CancelamentoNFeSQL::GuardaCancelamentoPendente,
            {{"id_nota", Variant(idNota)}, {"justificativa", Variant(justificativa)}, {"data_cancelamento", Variant(dataCancelamento)}});
    bloco.Commit();
}

void reservarCTeParaCancelamento(int idCte)
{
    reserva(CancelamentoNFeSQL::ReservaCTeParaCancelamento, "id_cte", idCte, QStringLiteral("Problemas ao setar a CTe em processamento"),
            TextoCTeNaoAutorizado);
}

void devolverCTeAutorizado(int idCte)
{
    devolve(CancelamentoNFeSQL::DevolveCTeAutorizado, "id_cte", idCte);
}

// An unknown id gives a default structure instead of an exception; the caller can recognise it by
// its empty situacao and chave. The date is kept as text here, while the NF-e query below reads it
// as a DateTime.
CTeCancelamento consultarCTeCancelamento(int idCte)
{
    Query q(base());
    q.SQL->SetText(QString::fromUtf8(CancelamentoNFeSQL::CTe));
    q.ParamByName(QStringLiteral("id_cte")).SetAsInteger(idCte);
    q.Open();
    CTeCancelamento c;
    if (q.IsEmpty())
        return c;
    c.justificativa = q.FieldByName(QStringLiteral("justificativa_cancelamento")).Value();
    c.dataCancelamento = q.FieldByName(QStringLiteral("data_cancelamento_cte")).AsString();
    c.situacao = q.FieldByName(QStringLiteral("situacao")).AsString();
    c.chave = q.FieldByName(QStringLiteral("chave_acesso")).AsString();
    c.numero = q.FieldByName(QStringLiteral("numero_documento")).AsString();
    c.cnpj = q.FieldByName(QStringLiteral("cnpj")).AsString();
    c.fuso = q.FieldByName(QStringLiteral("fuso")).AsString();
    // The column is a numeric flag: exactly 1 means issued outside the system, and other numbers
    // count as false.
    c.emitidoForaDoSistema = q.FieldByName(QStringLiteral("documento_emitido_fora_sistema")).AsFloat() == 1;
    return c;
}

NotaCancelamento consultarNotaCancelamento(int idNota)
{
    Query q(base());
    q.SQL->SetText(QString::fromUtf8(CancelamentoNFeSQL::Nota));
    q.ParamByName(QStringLiteral("id_nota")).SetAsInteger(idNota);
    q.Open();
    NotaCancelamento n;
    // As with the CT-e, a missing note returns the default structure, so its empty situacao does
    // not equal "A".
    if (q.IsEmpty())
        return n;
    n.justificativa = q.FieldByName(QStringLiteral("justificativa_cancelamento")).Value();
    n.dataCancelamento = q.FieldByName(QStringLiteral("data_cancelamento_nfe")).AsDateTime();
    n.situacao = q.FieldByName(QStringLiteral("situacao")).AsString();
    n.chave = q.FieldByName(QStringLiteral("chave_acesso")).AsString();
    n.numero = q.FieldByName(QStringLiteral("numero_documento")).AsString();
    n.serie = q.FieldByName(QStringLiteral("serie")).AsString();
    n.dataEmissao = q.FieldByName(QStringLiteral("data_emissao")).AsDateTime();
    return n;
}

void cancelarNFeBanco(int idNota, DateTime dataCancelamento, DadosCancelamento &dados, const LinhaCancelamento &linha,
                      const QString &usuario)
{
    // The chosen text is written back to dados, so the caller sees what was recorded and a later
    // call with the same dados reuses it. This runs before the try: an error in the query of the
    // stored justification is not translated.
    dados.justificativa = JustificativaDoCancelamento(dados.justificativa, consultarNotaCancelamento(idNota).justificativa);
    try {
        // The user has to be set in the package before the cancellation, which records it. Both
        // statements belong to the same session and to the caller's transaction.
        executa(CancelamentoNFeSQL::UsuarioDoPacote, {{"usuario", Variant(usuario)}});
        executa(CancelamentoNFeSQL::CancelarNFe,
                {{"id_nota_fiscal", Variant(idNota)},
                 {"reimprime_nota", Variant(dados.reimprime)},
                 {"justificativa", Variant(dados.justificativa)},
                 {"data_cancelamento", Variant(dataCancelamento)},
                 {"motivo_cancelamento", Variant(dados.motivo)},
                 {"id_recepcao_fisica", ValorPorDocumento(dados.id_recepcao_produto, linha.id_recepcao_produto,
                                                          linha.variosDocumentosComLeitor)},
                 {"sequencia_pedido_destino", ValorPorDocumento(dados.sequencial_pedido_destino, linha.sequencial_pedido_destino,
                                                                linha.variosDocumentosComLeitor)}});
    } catch (const std::exception &e) {
        // Only the text is translated; nothing is rolled back here, which is left to the owner of
        // the transaction.
        throw Exception(TraduzMensagemErro(QString::fromUtf8(e.what())));
    }
}

void gravarNFeCancelada(int idNota, const QString &protocolo, const QString &dataCancelamento, const QString &xml)
{
    OwnTransaction bloco(base());
    // A failure rolls back with the block (or the caller's transaction),
    // the replication switch with it.
    executa(CancelamentoNFeSQL::ReplicacaoLiga, {});
    // Must run between the two switches, as the note is to be written in replication mode. An
    // empty XML is bound as null, so a cancellation without its XML can still be recorded.
    executa(CancelamentoNFeSQL::Cancelada, {{"id_nota", Variant(idNota)},
                                            {"xml_cancelamento", xml.isEmpty() ? Variant() : Variant(xml)},
                                            {"protocolo", Variant(protocolo)},
                                            {"data_cancelamento", Variant(dataCancelamento)}});
    // Switched off before the commit, so that later statements of the session do not run in
    // replication mode.
    executa(CancelamentoNFeSQL::ReplicacaoDesliga, {});
    bloco.Commit();
}

QString documentoEmMDFeAtivo(const QString &tipo, double id)
{
    Query q(base());
    q.SQL->SetText(QString::fromUtf8(CancelamentoNFeSQL::DocumentoEmMDFeAtivo));
    q.ParamByName(QStringLiteral("tipo")).SetAsString(tipo);
    q.ParamByName(QStringLiteral("id")).SetAsFloat(id);
    q.Open();
    // Only the first column of the first row is read, so one active MDF-e is enough to give an
    // answer.
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

bool VerificaBO(int idNota)
{
    return existe(CancelamentoNFeSQL::VerificaBO, {{"id_nota", Variant(idNota)}});
}

// Like its NF-e counterpart needs the caller's transaction, but it lets database errors through
// untranslated. The stored justification comes as an argument instead of being queried.
void cancelarCTeBanco(int idCte, const QString &dataCancelamento, DadosCancelamento &dados, const Variant &armazenada)
{
    // The text goes back to the caller in dados only; the cancellation statement below binds just
    // the id and the date.
    dados.justificativa = JustificativaDoCancelamento(dados.justificativa, armazenada);
    executa(CancelamentoNFeSQL::UsuarioDoPacote, {{"usuario", Variant(QString())}});
    executa(CancelamentoNFeSQL::CancelarCTe, {{"id_cte", Variant(double(idCte))}, {"data_cancelamento", Variant(dataCancelamento)}});
}

// Answers by the presence of a row. A missing connection throws instead of giving false, so false
// means that the query ran and found nothing.
bool possuiTitulosRecebidosCTe(double idCte)
{
    return existe(CancelamentoNFeSQL::TitulosRecebidosCTe, {{"id_cte", Variant(idCte)}});
}
