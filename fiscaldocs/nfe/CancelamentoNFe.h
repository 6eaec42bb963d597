#pragma once

#include "platform/db/Variant.h"

#include "platform/types/DateTime.h"
#include <QList>
#include <QString>
#include <QStringList>

// The cancellation of NF-e and CT-e without a window: what the cancellation
// window hands the manager, the refusals of a selection, the reading of the
// gateway's cancellation replies, and the database steps (the product's own
// cancellation through its packages, the checks it asks first, and the
// cancelled note written).

// --- What the cancellation window hands over (dadosCancelamento) -----------------
struct DadosCancelamento {
    QString justificativa;
    // "D" the sale withdrawn, "N" invoiced again.
    QString motivo;
    int reimprime = 0;
    int id_recepcao_produto = 0;
    int sequencial_pedido_destino = 0;
    // OK pressed; false when the window was left.
    bool confirmado = false;
    // The texts the cancellation writes to the log at its end.
    QString resultadoNFe;
    QString resultadoCTe;
};

// The selection row of one note: the reception and destination order the
// window's per-document grid filled, and whether that grid was in use.
struct LinhaCancelamento {
    int id_recepcao_produto = 0;
    int sequencial_pedido_destino = 0;
    bool variosDocumentosComLeitor = false;
};

// --- Rules ------------------------------------------------------------------------
// The justification a database cancellation records: the pending one, or,
// when it is blank, the note's stored one, or "Erro na Digitação da Nota
// Fiscal".
QString JustificativaDoCancelamento(const QString &pendente, const Variant &armazenada);
// A reception or destination order bound to the cancellation: null when
// neither the pending value nor the row's is 1 or more; else the row's when
// the per-document grid is in use, the pending one otherwise.
Variant ValorPorDocumento(int pendente, int daLinha, bool porLinha);
// The justification typed in the window: at least 15 characters.
bool JustificativaAceita(const QString &justificativa);
// The text of a cancellation reply after its first two fields (protocol and
// code) at the delimiter.
QString TextoDoRetornoCancelamento(const QString &resposta, const QString &delimitador);
// The cancellation XML of a consult's reply: its first 9 characters dropped,
// kept through the end of "</procCancNFe>"; empty when the tag is not there.
QString XmlDoCancelamento(const QString &resposta);
// The codes with which a cancellation reply tells the authority accepted
// it: 101 (cancellation homologated), 135 (event registered and linked),
// 155 (homologated after the deadline).
QStringList CodigosCancelamentoAceito();
// A cancellation whose outcome the gateway did not tell: the document
// ("NFe 8402", "CTe 3801" ...), why, and that it stays in processing for
// the resolve.
QString TextoCancelamentoPendente(const QString &documento, const QString &motivo);
// The two of them: no reply (or an HTTP error) to the request, with what the
// client knows; accepted with `protocolo` and then not written (`falha`).
QString TextoCancelamentoSemResposta(const QString &documento, const QString &falha);
QString TextoCancelamentoNaoGravado(const QString &documento, const QString &protocolo, const QString &falha);
// A reply with every "OK," removed.
QString SemOK(const QString &resposta);

// One selected note as the cancellation check reads it.
struct NotaParaCancelar {
    QString numero;
    QString situacao;
    int formaEmissao = 1;
    // The note's order has a return-occurrence bulletin.
    bool temBoletim = false;
};
// The outcome of the cancellation check: one information per note with a
// bulletin (those notes are passed over), then the refusal that stops the
// cancellation (empty: it goes on).
struct VerificacaoCancelamento {
    QStringList informacoes;
    QString recusa;
};
// `formaSelecionada`: the code of the chosen emission form; `sigsif` and
// `guia`: the slaughter map closed and the collection guides of the order.
VerificacaoCancelamento VerificaCancelamentoNFe(const QList<NotaParaCancelar> &notas, int formaSelecionada, bool sigsif,
                                                bool guia);
// The CT-e twin: no bulletins, every row counted.
QString RecusaCancelamentoCTe(const QList<NotaParaCancelar> &ctes, int formaSelecionada);

// The checks of the other note actions, each walking the selection: the
// numbers of the notes that fail it joined by ",", or the empty message.
enum class AcaoNFe { ExportaXml, ReenviarEmail, Autorizada };
QString RecusaAcaoNFe(AcaoNFe acao, const QList<NotaParaCancelar> &notas);

// --- Database ---------------------------------------------------------------------
// The note set to P for its cancellation, only from A, committed at once:
// a note another clerk is cancelling (or has cancelled) meanwhile is refused
// with "Atenção! Somente é permitido cancelar uma nota fiscal eletrônica na
// situação "Autorizada"!".
void reservarNFeParaCancelamento(int idNota);
// The note back to A after the gateway refused its cancellation (the
// justification, user and date kept for it forgotten).
void devolverNFeAutorizada(int idNota);
// The clerk's justification and the cancellation's moment ("dd/MM/yyyy
// HH:mm:ss") kept on a note left in processing by a cancellation whose outcome
// the gateway did not tell; the resolve that finds it cancelled records them.
void guardarCancelamentoPendenteNFe(int idNota, const QString &justificativa, const QString &dataCancelamento);
// The product's cancellation of a note (kavro_nfe.pkg_nota_fiscal__cancelar_nfe),
// inside the caller's transaction; a blank pending justification takes the
// default of JustificativaDoCancelamento and stays the pending one. The
// package records `usuario` (a cancellation's kept clerk), or the session's
// user when it is empty.
void cancelarNFeBanco(int idNota, DateTime dataCancelamento, DadosCancelamento &dados, const LinhaCancelamento &linha,
                      const QString &usuario = QString());
// The note's stored justification and its cancellation date (or the
// server's now).
struct NotaCancelamento {
    Variant justificativa;
    DateTime dataCancelamento;
    QString situacao;
    QString chave;
    QString numero;
    QString serie;
    DateTime dataEmissao;
};
NotaCancelamento consultarNotaCancelamento(int idNota);
// The cancelled note written: situation C, protocol, date ("dd/MM/yyyy
// HH:mm:ss") and XML, in replication mode; inside the caller's transaction
// when one is open.
void gravarNFeCancelada(int idNota, const QString &protocolo, const QString &dataCancelamento, const QString &xml);
// The MDF-e that holds the document ("NFE" or "CTE") and is neither in
// editing nor cancelled: the description of its situation; empty when none
// (kavro_fis.documento_em_mdfe_ativo).
QString documentoEmMDFeAtivo(const QString &tipo, double id);
// The note's order has a return-occurrence bulletin item.
bool VerificaBO(int idNota);
// The product's cancellation of a CT-e (kavro_fis.pkg_cte__cancelar_cte with
// type 'C'); the justification default applies to the pending value only.
void cancelarCTeBanco(int idCte, const QString &dataCancelamento, DadosCancelamento &dados, const Variant &armazenada);
// A receivable of the CT-e has received anything.
bool possuiTitulosRecebidosCTe(double idCte);
// The CT-e set to P for its cancellation, only from A, committed; another
// clerk's cancellation of it meanwhile is refused with "Atenção! Somente é
// permitido cancelar uma CTe na situação "Autorizada"!".
void reservarCTeParaCancelamento(int idCte);
void devolverCTeAutorizado(int idCte);
// Q_CancelamentoCTe.
struct CTeCancelamento {
    Variant justificativa;
    QString dataCancelamento; // "dd/MM/yyyy HH:mm:ss"
    QString situacao;
    QString chave;
    QString numero;
    QString cnpj;
    QString fuso;
    bool emitidoForaDoSistema = false;
};
CTeCancelamento consultarCTeCancelamento(int idCte);
