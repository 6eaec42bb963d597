// The NF-e row's other actions: the checks of the selection, the XML export
// (NF-e from the gateway, NFS-e through the address it answers), the e-mail
// re-sending, the observations window and the undo of a shipping list's
// invoicing.

#include "fiscaldocs/manager/U_eDoc.h"

#include "fiscaldocs/gateway/ServicosEdoc.h"
#include "fiscaldocs/manager/ControleICMSST.h"
#include "fiscaldocs/manager/U_eDocAcoesSQL.h"
#include "fiscaldocs/manager/U_RelNotaAvulsaCertificadoSanitario.h"
#include "fiscaldocs/manager/U_eDocObservacao.h"
#include "fiscaldocs/nfe/EnvioExpedicaoNFe.h"
#include "fiscaldocs/nfe/GanchosNFe.h"
#include "foundation/ConsultaSQL.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace U_eDoc {

namespace {


// A missing column (null pointer) and a NULL value both count as 0, so callers can hand over the
// result of FindField untested. A fractional value is cut towards zero: 1.9 gives 1.
int inteiro(const Field *f)
{
    return !f || f->IsNull() ? 0 : int(f->AsFloat());
}

// Shows the warning and then throws Abort, so the statements after a call never run. The selection
// checks rely on this to stop the whole action, and therefore rewind their query before calling
// it.
[[noreturn]] void avisa(const QString &texto)
{
    Dialogs::MessageDlg(texto, MsgDlgType::Warning, mbOK);
    throw Abort();
}

// Only an explicit Yes counts as agreement; closing the dialog in another way is a no.
bool pergunta(const QString &texto)
{
    return Dialogs::MessageDlg(texto, MsgDlgType::Confirmation, mbYes | mbNo) == ModalResult::Yes;
}

} // namespace

// Copies the selected rows into a plain list and leaves the verdict to RecusaAcaoNFe, whose empty
// text means the action may go on. The loop starts at the current row, so the query must arrive on
// its first row. An empty selection is passed on as an empty list.
void TF_eDoc::verificaSelecaoAcao(AcaoNFe acao, Query &selecionadas)
{
    QList<NotaParaCancelar> notas;
    for (; !selecionadas.Eof(); selecionadas.Next())
        notas << NotaParaCancelar{selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString(),
                                  selecionadas.FieldByName(QStringLiteral("situacao")).AsString(),
                                  inteiro(selecionadas.FindField(QStringLiteral("forma_emissao"))), false};
    // Rewinds before the verdict, because a refusal leaves through an exception and the caller of
    // an accepted selection reads from the first row.
    selecionadas.First();
    if (const QString recusa = RecusaAcaoNFe(acao, notas); !recusa.isEmpty())
        avisa(recusa);
}

// A cancelled note raises both flags and a note in another non-"D" status only the first. So a
// selection of "D" or "C" passes, while "D" with "A" is refused. On an empty selection both flags
// stay false and the IsEmpty test gives the message.
void TF_eDoc::verificaSelecaoObservacoes(Query &selecionadas)
{
    bool algumaForaDaDigitacao = false, algumaCancelada = false;
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
        const QString situacao = selecionadas.FieldByName(QStringLiteral("situacao")).AsString();
        algumaForaDaDigitacao |= situacao != QStringLiteral("D");
        algumaCancelada |= situacao == QStringLiteral("C");
    }
    selecionadas.First();
    if (selecionadas.IsEmpty())
        avisa(QStringLiteral("Selecione uma nota para prosseguir!"));
    if (algumaForaDaDigitacao && !algumaCancelada)
        avisa(QStringLiteral("Somente é permitido alterar observações de notas fiscais em digitaçao!"));
}

// Each row must meet one of four conditions: status "D", a billed order, a CT-e imported from a
// third party, or a redelivery marked "Sim". The first row that meets none stops the check. The
// tab tests only choose the wording of the messages; the conditions are the same for the three
// kinds of document.
void TF_eDoc::verificaSelecaoFaturamento(Query &selecionadas)
{
    const bool mdfe = abaMDFeAtiva(), cte = abaCTeAtiva();
    if (selecionadas.IsEmpty())
        avisa(mdfe ? QStringLiteral("Selecione um MDFe para processeguir!")
              : cte ? QStringLiteral("Selecione um CTe para prosseguir!")
                    : QStringLiteral("Selecione uma nota para prosseguir!"));
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
        bool faturado = false;
        // The look-up needs id_nota_fiscal, so a query without that column skips it. An error in
        // it counts as "not billed" instead of ending the check, and the row can still pass by its
        // other conditions.
        try {
            if (const Field *id = selecionadas.FindField(QStringLiteral("id_nota_fiscal")))
                faturado = ValorSQL(U_eDocAcoesSQL::PedidoFaturado, {{"id_nota_fiscal", id->Value()}}).toDouble() > 0;
        } catch (const std::exception &) {
            faturado = false;
        }
        // The optional columns are fetched with FindField and tested for null, as not every
        // selection query has to carry them; situacao is read with FieldByName and is required.
        const Field *reentrega = selecionadas.FindField(QStringLiteral("reentrega"));
        const bool passa = selecionadas.FieldByName(QStringLiteral("situacao")).AsString() == QStringLiteral("D") || faturado
                           || inteiro(selecionadas.FindField(QStringLiteral("cte_importado_terceiro"))) == 1
                           || (reentrega && reentrega->AsString() == QStringLiteral("Sim"));
        if (!passa) {
            // avisa throws, so without this rewind the query would be left on the refused row.
            selecionadas.First();
            avisa(mdfe ? QStringLiteral("Somente é permitido Desfazer o faturamento de MDFe´s em digitaçao!")
                  : cte ? QStringLiteral("Somente é permitido Desfazer o faturamento de CTe´s em digitaçao!")
                        : QStringLiteral("Somente é permitido Desfazer o faturamento de notas fiscais em digitaçao!"));
        }
    }
    selecionadas.First();
}

// Checks the selection before anything is asked, then hands the shared dialogue a callback that
// does the export for the active tab.
void TF_eDoc::exportarXmlNFeFacade()
{
    // The CT-e tab exports its CT-e the same way.
    const bool cte = abaCTeAtiva();
    Query &selecionadas = cte ? selecionarCTe() : selecionarNFe();
    if (cte)
        verificaSelecaoExportaXMLCTe(selecionadas);
    else
        verificaSelecaoExportaXml(selecionadas);
    // The callback selects again when it runs, after the question and the folder choice, instead
    // of keeping a reference to the query checked above. The tab flag is captured by value because
    // it is a local variable.
    exportarXmlSelecao([this, cte](const QString &pasta) { gerenciaExportacao(cte ? selecionarCTe() : selecionarNFe(), pasta); });
}

// The common dialogue of the XML exports: confirmation, folder, then the callback with the chosen
// folder. The callback must report failure by throwing, since a normal return is logged as
// success.
void TF_eDoc::exportarXmlSelecao(const std::function<void(const QString &pasta)> &exportar)
{
    if (!pergunta(QStringLiteral("Deseja realmente Exportar o XML?")))
        return;
    habilitarBotoes(false, false);
    const QString pasta = Dialogs::SelectFolder(QStringLiteral("Selecione a pasta"));
    if (pasta.isEmpty())
        return;
    RichProgresso->clear();
    exportar(pasta);
    // Reached only if the callback returned normally. exportandoXml throws again after its error
    // dialog, so a failed document never leads to the success line.
    exibirLog(QString(), clGreen);
    exibirLog(QStringLiteral("Xml gerado com Sucesso no caminho: ") + pasta, clGreen);
}

// Runs one export step and turns a failure into a dialog, re-enabled buttons and a new exception.
// Throwing again matters: it ends the row loop in gerenciaExportacao at the first failed document
// and keeps exportarXmlSelecao from logging success. Files written for earlier rows stay in the
// folder.
void TF_eDoc::exportandoXml(const std::function<void()> &exportar, bool manterExtras)
{
    try {
        exportar();
    } catch (const std::exception &e) {
        const QString mensagem = QStringLiteral("Problemas ao exportar XML!\r") + QString::fromUtf8(e.what());
        Dialogs::MessageDlg(mensagem, MsgDlgType::Error, mbOK);
        habilitarBotoes(true, manterExtras);
        throw Exception(mensagem);
    }
}

// The type and the query fields are all that differ between documents fetched this way. The access
// key also names the file, so a key of 123 is written as 123.xml in the chosen folder.
void TF_eDoc::exportarXmlDocumento(const QString &tipo, const QList<QPair<QString, QString>> &consulta, const QString &pasta,
                                   const QString &chave, bool manterExtras)
{
    exportandoXml(
        [&] {
            exibirLog(QStringLiteral("Recuperando XML"), clBlack);
            // The file is written only from the gateway's own XML.
            const RespostaServicoEdoc xml = ExigeAceito(BaixaXmlEdoc(cliente, tipo, consulta));
            GravaArquivoEdoc(QDir(pasta).filePath(chave + QStringLiteral(".xml")), xml.arquivo);
        },
        manterExtras);
}

// Exports row by row and catches nothing, so an exception from one document leaves the remaining
// ones unexported. id_nota_fiscal is read only outside the CT-e tab, so the CT-e query need not
// have it.
void TF_eDoc::gerenciaExportacao(Query &selecionadas, const QString &pasta)
{
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
        const QString chave = selecionadas.FieldByName(QStringLiteral("chave_acesso")).AsString();
        if (abaCTeAtiva())
            exportarXmlCTe(chave, pasta);
        else
            exportarXmlNFe(chave, pasta, selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger());
    }
}

// Two routes: outside the NFS-e tab the access key identifies the note, and idNota is not used. In
// the NFS-e tab the key is not used; the note is loaded by idNota and requested by date and
// number, and its number names the file.
void TF_eDoc::exportarXmlNFe(const QString &chave, const QString &pasta, int idNota)
{
    if (!abaNFSeAtiva())
        return exportarXmlDocumento(QStringLiteral("nfe"), {{QStringLiteral("ChaveNota"), chave}}, pasta, chave, true);
    exportandoXml(
        [&] {
            exibirLog(QStringLiteral("Recuperando XML"), clBlack);
            // Loaded inside the wrapped step, so that a failed look-up gets the same dialog and
            // button handling as a failed download.
            const NotaCancelamento nota = consultarNotaCancelamento(idNota);
            const QString emissao = nota.dataEmissao.toQDate().toString(QStringLiteral("dd/MM/yyyy"));
            const Query &p = cliente.Q_Parametros();
            // Gives an empty string when the parameters query is closed or has no row, so the
            // field is never read without a current record.
            const auto parametro = [&p](const char *coluna) {
                return p.Active() && !p.IsEmpty() ? p.FieldByName(QString::fromLatin1(coluna)).AsString() : QString();
            };
            // The request takes ranges, and both ends are set to the same value to narrow it to
            // one note. Number 152 issued on 5 March 2024 is asked for as 05/03/2024 to 05/03/2024
            // and 152 to 152.
            const RespostaServicoEdoc xml = ExigeAceito(BaixaXmlNFSe(cliente, {{QStringLiteral("DtInicial"), emissao},
                                                                               {QStringLiteral("DtFinal"), emissao},
                                                                               {QStringLiteral("NInicial"), nota.numero},
                                                                               {QStringLiteral("NFinal"), nota.numero},
                                                                               {QStringLiteral("Tipo"), QStringLiteral("EMISSAO")},
                                                                               {QStringLiteral("NomeCidade"), parametro("cidade")},
                                                                               {QStringLiteral("URL"), QStringLiteral("1")},
                                                                               {QStringLiteral("CNPJ"), parametro("cnpj")}}));
            // The file is UTF-8 as the gateway gives it, the system's own
            // encoding here: it is kept as received.
            GravaArquivoEdoc(QDir(pasta).filePath(nota.numero + QStringLiteral(".xml")), xml.arquivo);
        },
        true);
}

// The two questions are independent: declining the notes' e-mail still leads to the one about the
// boletos. Each step calls selecionarNFe again instead of relying on where the previous loop left
// the query.
void TF_eDoc::reenviarEmailNFeFacade()
{
    Query &selecionadas = selecionarNFe();
    verificaSelecaoReenviarEmail(selecionadas);
    const auto prepara = [this] {
        RichProgresso->clear();
        habilitarBotoes(false, false);
        RichProgresso->clear();
    };
    if (pergunta(QStringLiteral("Deseja reenviar o email da nota Fiscal eletrônica?"))) {
        prepara();
        gerenciaReenvioemails(selecionarNFe());
    }
    // Whatever the answer, the boletos' e-mail of a company that sends it.
    Query &parametros = cliente.Q_Parametros();
    // The order of the tests matters: the field is read only from an open query with a row, and
    // the user is asked only if the company's setting is 1.
    if (parametros.Active() && !parametros.IsEmpty()
        && parametros.FieldByName(QStringLiteral("enviar_email_boleto")).AsInteger() == 1
        && pergunta(QStringLiteral("Deseja reenviar o email dos boletos das nota Fiscal eletrônica?"))) {
        prepara();
        GanchosEnvioNFe().reenviarEmailBoletos(selecionarNFe());
    }
    // On the shipping-list tab this hook runs whatever was answered to the two questions.
    if (abaMostrando(TabSheetRomaneio))
        GanchosEnvioNFe().aposEnvioRomaneio(selecionarNFe());
}

// Unlike the export loop, this one goes on after a failure, because enviarEmails logs the error
// and does not throw it again. One note's problem does not keep the next from being sent.
void TF_eDoc::gerenciaReenvioemails(Query &selecionadas)
{
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next())
        reenviarEmailNFe(selecionadas.FieldByName(QStringLiteral("chave_acesso")).AsString(),
                         selecionadas.FieldByName(QStringLiteral("nome_dest")).AsString(),
                         selecionadas.FieldByName(QStringLiteral("numero_documento")).AsString(),
                         selecionadas.FieldByName(QStringLiteral("id_entidade_dest")).AsFloat());
}

// Supplies only what is particular to an NF-e: the request fields for one address, built anew for
// each, and the text for a recipient without an address. The lambda may capture by reference
// because it is used before this call returns.
void TF_eDoc::reenviarEmailNFe(const QString &chave, const QString &nome, const QString &numero, double idEntidade)
{
    enviarEmailsDestinatario(
        QStringLiteral("nfe"), nome, numero, idEntidade,
        [&](const QString &email) -> QList<QPair<QString, QString>> {
            return {{QStringLiteral("EmailDestinatario"), email},
                    {QStringLiteral("ChaveNota"), chave},
                    {QStringLiteral("EmailCCo"), QString()},
                    {QStringLiteral("EmailCC"), QString()},
                    {QStringLiteral("Assunto"), QStringLiteral("NOTA FISCAL ELETRÔNICA : ") + numero},
                    {QStringLiteral("Texto"), QStringLiteral("Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica")},
                    {QStringLiteral("AnexaPDF"), QStringLiteral("1")}};
        },
        true, QStringLiteral("Não  existe email cadastrado para destinatário: "));
}

// Adapts enviarEmails to a single recipient. The address look-up is passed as a function so that
// it runs inside the try there and its errors reach the log. For note 152 and recipient X the
// success line ends in "! Nota: 152 ! Destinatário :X". The missing-address text always gets the
// name and number appended, so it is never empty and is always logged.
void TF_eDoc::enviarEmailsDestinatario(const QString &tipo, const QString &nome, const QString &numero, double idEntidade,
                                       const std::function<QList<QPair<QString, QString>>(const QString &email)> &campos,
                                       bool semOK, const QString &semEmail)
{
    enviarEmails(
        tipo,
        [idEntidade] { return expedicao::EmailsFaturamento(idEntidade); },
        campos,
        [&](const QString &resposta, const QString &) {
            return (semOK ? SemOK(resposta) : resposta) + QStringLiteral("! Nota: ") + numero + QStringLiteral(" ! Destinatário :") + nome;
        },
        semEmail + nome + QStringLiteral(", nota :") + numero);
}

// The sending loop shared by the documents; callers supply the addresses, the request fields and
// the success text as functions. Failures are logged here and not passed on, so a caller cannot
// tell from the return whether the sending worked.
void TF_eDoc::enviarEmails(const QString &tipo, const std::function<QStringList()> &enderecos,
                           const std::function<QList<QPair<QString, QString>>(const QString &email)> &campos,
                           const std::function<QString(const QString &resposta, const QString &email)> &sucesso,
                           const QString &semEmail)
{
    try {
        exibirLog(QStringLiteral("Configurando envio de email..."), clBlack);
        exibirLog(QStringLiteral("Carregando parâmetros..."), clBlack);
        const QStringList emails = enderecos();
        // An empty semEmail means the caller wants no message when there are no addresses. Either
        // way the loop below then has nothing to do.
        if (emails.isEmpty() && !semEmail.isEmpty())
            exibirLog(semEmail, clRed);
        // One request per address. An exception leaves the loop: if the second of three addresses
        // fails, the first has been sent and the third is not tried.
        for (const QString &email : emails) {
            exibirLog(QStringLiteral("Enviando email..."), clBlack);
            const RespostaServicoEdoc resposta = EnviaEmailEdoc(cliente, tipo, campos(email));
            exibirLog(QStringLiteral("Recuperando retorno..."), clBlack);
            // Green only on the gateway's "OK": a page, an empty reply or a
            // cut is told in red, and the note's other addresses are left.
            exibirLog(sucesso(ExigeAceito(resposta).texto.trimmed(), email), clGreen);
        }
    } catch (const std::exception &e) {
        habilitarBotoes(true, true);
        exibirLog(QString::fromUtf8(e.what()), clRed);
    }
}

// A status check driven by data: recusa names the two columns to read, the permitted statuses and
// the parts of the message. All refused numbers are collected before the warning, so notes 152 and
// 153 appear together as "152,153" between inicio and fim.
void TF_eDoc::verificaSelecaoPorSituacao(Query &selecionados, const RecusaPorSituacao &recusa)
{
    QStringList numeros;
    int linhas = 0;
    for (selecionados.First(); !selecionados.Eof(); selecionados.Next(), ++linhas) {
        const QString s = selecionados.FieldByName(recusa.situacao).AsString();
        // Only the first character of the status is compared. The empty test must come first, as
        // there is no character 0 in an empty string; a row without status is refused.
        if (s.isEmpty() || !recusa.permitidas.contains(s.at(0)))
            numeros << selecionados.FieldByName(recusa.numero).AsString();
    }
    selecionados.First();
    if (!numeros.isEmpty())
        avisa(recusa.inicio + numeros.join(u',') + recusa.fim);
    // The row count is needed because an empty selection also leaves the list of refused numbers
    // empty and would otherwise pass.
    if (linhas == 0)
        avisa(recusa.vazio);
}

// Only the first selected note is opened; the check leaves the query on that row. The null MDF-e
// id keeps that document's part of the query empty.
void TF_eDoc::observacoes()
{
    Query &selecionadas = selecionarNFe();
    verificaSelecaoObservacoes(selecionadas);
    mostraObservacoes(selecionadas.FieldByName(QStringLiteral("id_nota_fiscal")).Value(), Variant());
}

// The caller fills in the id of one kind of document and leaves the others null. In SQL a
// comparison with NULL is never true, so the parts of the union for the other kinds return no
// rows.
void TF_eDoc::mostraObservacoes(const Variant &idNota, const Variant &idMdfe, const Variant &idCte)
{
    // Closed first so that Open runs the statement again with the new ids instead of keeping the
    // rows of the previous document.
    Q_Observacoes->Close();
    Q_Observacoes->ParamByName(QStringLiteral("id_nota_fiscal")).SetValue(idNota);
    Q_Observacoes->ParamByName(QStringLiteral("id_mdfe")).SetValue(idMdfe);
    Q_Observacoes->ParamByName(QStringLiteral("id_cte")).SetValue(idCte);
    Q_Observacoes->Open();
    F_eDocObservacao = Form::CreateForm<TF_eDocObservacao>(this);
    // Frees the window and clears the global pointer on every way out, including an exception from
    // ShowModal. The variable is not local, hence the empty capture list.
    const auto libera = qScopeGuard([] {
        F_eDocObservacao->Free();
        F_eDocObservacao = nullptr;
    });
    F_eDocObservacao->ShowModal();
}

void TF_eDoc::BtnCertificadosClick(QObject *)
{
    Query &selecionadas = selecionarNFe();
    verificaSelecaoAutorizada(selecionadas);
    const auto campo = [&selecionadas](const char *nome) { return selecionadas.FieldByName(QString::fromLatin1(nome)); };
    // One window per selected note, one after the other: ShowModal blocks until it is closed. The
    // guard is inside the loop body, so each window is freed before the next is created.
    for (selecionadas.First(); !selecionadas.Eof(); selecionadas.Next()) {
        F_Rel_Nota_Avulsa_Certificado_Inspecao = Form::CreateForm<TF_Rel_Nota_Avulsa_Certificado_Inspecao>(nullptr);
        const auto libera = qScopeGuard([] {
            F_Rel_Nota_Avulsa_Certificado_Inspecao->Free();
            F_Rel_Nota_Avulsa_Certificado_Inspecao = nullptr;
        });
        TF_Rel_Nota_Avulsa_Certificado_Inspecao &janela = *F_Rel_Nota_Avulsa_Certificado_Inspecao;
        // The window gets its data after construction, so these members must be filled before
        // ShowModal and cannot be relied on in its constructor.
        janela.sequencial_nota = campo("sequencial_nota").AsInteger();
        janela.numero_documento = campo("numero_documento").AsInteger();
        janela.codigo_empresa = campo("codigo_empresa").AsInteger();
        janela.cidade_empresa = campo("cidade").AsString();
        janela.nome_empresa = campo("nome_empresa").AsString();
        janela.ShowModal();
    }
}

// All checks and questions come first and leave by Abort, before buttons or data are touched. The
// undo then covers all ticked rows of the current document set in one transaction: either every
// row is undone or the exception is passed on after a rollback.
void TF_eDoc::btnDesfazerClick(QObject *)
{
    Query &selecionadas = selecionarNFe();
    verificaSelecaoFaturamento(selecionadas);
    if (!pergunta(QStringLiteral("Deseja desfazer o faturamento da(s) nota(s) selecionada(s)?")))
        throw Abort();
    DataSet *atual = documentoAtual();
    const int reentregas = atual ? inteiro(atual->FindField(QStringLiteral("qtde_reentrega"))) : 0;
    // Asks only when the list has redeliveries and their count differs from the number selected.
    // With 3 in the list and 2 selected the question appears; with 3 and 3, or with none in the
    // list, it does not.
    if (reentregas > 0 && reentregas != V_QtdeReentradaSelecionado
        && !pergunta(QStringLiteral("Atenção! Este Romaneio possui pedidos de Reentrega que não foram selecionados. Deseja continuar?")))
        throw Abort();
    habilitarBotoes(false, false);
    // Created on first use and kept for later clicks, so the BeforeOpen handler is attached once
    // and not again at each click.
    if (!Q_VerificaControle) {
        Q_VerificaControle = new Query(QStringLiteral("Data_Base"), this);
        Q_VerificaControle->SQL->SetText(QString::fromUtf8(U_eDocAcoesSQL::ControleICMSST));
        Q_VerificaControle->BeforeOpen += [this](DataSet &q) { Q_VerificaControleBeforeOpen(q); };
    }
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    try {
        OwnTransaction transacao(base);
        // Walks the document set itself, not the selection query, and skips the rows not ticked.
        // Its current row also feeds Q_VerificaControleBeforeOpen, so nothing in the loop body may
        // move it.
        for (atual->First(); !atual->Eof(); atual->Next()) {
            if (inteiro(atual->FindField(QStringLiteral("sel"))) != 1)
                continue;
            GanchosEnvioNFe().reclassificacaoRomaneio(atual->FieldByName(QStringLiteral("sequencial_romaneio")).AsFloat(),
                                                      QStringLiteral("D"));
            // The statement is a SELECT, but it is run for the work of the database function it
            // calls; the returned value is dropped.
            ValorSQL(U_eDocAcoesSQL::DesfazerFaturamento, {{"seq_romaneio", atual->FieldByName(QStringLiteral("sequencial_romaneio")).Value()},
                                                           {"sequencial_pedido", atual->FieldByName(QStringLiteral("sequencial_pedido")).Value()}});
            // Each invoice's own retained ICMS-ST control rows.
            const Variant notaSaida = atual->FieldByName(QStringLiteral("sequencial_nota_saida")).Value();
            // Opening fires BeforeOpen, which sets the parameter from the current row. Without the
            // Close, the query would keep showing the rows of the previous invoice.
            Q_VerificaControle->Close();
            Q_VerificaControle->Open();
            // Redeliveries and invoices without control rows are left alone. For the others the
            // restore runs before the delete, and both receive the same invoice number, once as
            // text and once as a number.
            if (atual->FieldByName(QStringLiteral("reentrega")).AsString() == QStringLiteral("Não") && !Q_VerificaControle->IsEmpty()) {
                restaurarControleICMSST(base, notaSaida.toString());
                excluirControleICMSST(base, notaSaida.toDouble());
            }
        }
        // Committed once, after the last row, so that an error in a later row also discards the
        // earlier ones.
        transacao.Commit();
    } catch (...) {
        // The transaction object has already been destroyed when this handler runs, so a rollback
        // is made only if the connection still has a transaction open.
        if (base.InTransaction())
            base.Rollback();
        habilitarBotoes(true, true);
        // The ticks and buttons are restored before the original exception goes on, so the user
        // can try again with the same selection.
        remarcarSelecionados(selecionadas);
        throw;
    }
    Dialogs::MessageDlg(QStringLiteral("Processamento Concluído!"), MsgDlgType::Information, mbOK);
    remarcarSelecionados(selecionadas);
    habilitarBotoes(true, false);
}

// Takes the invoice from the document row current at the moment of opening, so the caller
// positions the row and then opens. With no current document the parameter is null, which matches
// nothing, and the query comes back empty.
void TF_eDoc::Q_VerificaControleBeforeOpen(DataSet &)
{
    DataSet *romaneio = documentoAtual();
    Q_VerificaControle->ParamByName(QStringLiteral("P_NOTA_SAIDA"))
        .SetValue(romaneio ? romaneio->FieldByName(QStringLiteral("sequencial_nota_saida")).Value() : Variant());
}

void TF_eDoc::BtnMonitoramentoClick(QObject *)
{
    // The enabled test also stops a call that does not come from a click, and it comes first so
    // that no question is asked for a disabled action.
    if (!BtnMonitoramento->isEnabled()
        || !pergunta(QStringLiteral("Confirma o envio do XML Viagem para Monitoramento?")))
        return;
    GanchosEnvioNFe().enviarMonitoramento(selecionarNFe());
}

} // namespace U_eDoc
