// Every window the libraries open, on a 1280 x 800 screen (the offscreen
// screen of data/tela-1280x800.json): it opens inside the screen's available
// area and centred on its owner, or on the screen when it has none. A new
// window joins the table by one row.
#include "banking/U_Banco.h"
#include "payables/approval/U_AprovacaoTituloPagarDetalhes.h"
#include "entities/core/U_Entidade2.h"
#include "entities/core/JanelasPapeis.h"
#include "entities/core/U_Entidade2_Cliente.h"
#include "entities/core/U_Historico_Entidade.h"
#include "entities/core/U_Simulador_Credito.h"
#include "entities/core/U_Solicita_Alteracao_Limite_Credito.h"
#include "entities/core/U_ConsultaPreCadastroEntidade.h"
#include "entities/core/U_PropriedadeRuralDetalhe.h"
#include "entities/core/U_PropriedadeRuralMonitoramento.h"
#include "entities/core/U_Pesquisa_Entidade2.h"
#include "entities/roles/U_Entidade2_Fornecedor.h"
#include "entities/roles/U_Entidade2_Transportadora.h"
#include "entities/roles/U_Entidade2_Representante.h"
#include "entities/roles/U_Entidade2_Funcionario.h"
#include "entities/roles/U_Entidade2_Terceiro.h"
#include "entities/roles/U_Entidade2_Pecuarista.h"
#include "entities/roles/U_Entidade2_Cooperado.h"
#include "entities/roles/U_Entidade2_AssessorPecuario.h"
#include "entities/roles/ListasRepresentante.h"
#include "integrations/U_IntegracaoMonitoramentoViagens.h"
#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/invoices/U_NotasEntradaDetalhe.h"
#include "purchases/invoices/U_HistoricoAlteracaoNFEntrada.h"
#include "purchases/returns/U_MotivoDevolucao.h"
#include "purchases/returns/U_DevolucaoMercadoriaAssistente.h"
#include "boleto/titulo_receber/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "boleto/titulo_receber/U_Titulo_Receber_Novo_Detalhe_Boleto_Complementar.h"
#include "entities/core/JanelasPapeis.h"
#include "entities/core/U_Entidade2_Cliente.h"
#include "receivables/U_Acompanhamento_Titulo_Receber.h"
#include "finparams/U_ParametroDuplicataFactoring.h"
#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "banking/U_Transferencia_Manual.h"
#include "boleto/recebimento/U_Recebimento_Titulo_Cheque.h"
#include "boleto/recebimento/tests/RecebimentoFalso.h"
#include "entities/core/U_Entidade2_Cliente_EnderecoR.h"
#include "entities/core/U_Entidade2_Detalhe.h"
#include "entities/core/U_Tipo_Tabela.h"
#include "entities/core/U_Unidade_Medida.h"
#include "entities/roles/JanelasPapeis.h"
#include "receivables/U_GerarParcelasContasReceber.h"
#include "receivables/U_Instrucao_Titulo_Detalhe.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"
#include "boleto/cheque/U_Detalhe_Banco_Cheque.h"
#include "boleto/cheque/U_Impressao_Cheque_Dialogos.h"
#include "banking/U_Banco_Detalhe.h"
#include "banking/U_Movimento_Bancario_Novo.h"
#include "boleto/cheque/ListaCheques.h"
#include "boleto/cheque/U_Impressao_Cheque_Ostrile.h"
#include "boleto/configuracao/U_Config_Boleto.h"
#include "boleto/configuracao/U_Copia_Config_Boleto.h"
#include "boleto/configuracao/U_TipoCodBar.h"
#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "boleto/emissao/U_HomologacaoBoleto.h"
#include "boleto/emissao/U_MensagemNossoNumero.h"
#include "entities/core/U_CepCadastro.h"
#include "fiscaldocs/manager/U_LayoutNotaFiscal.h"
#include "fiscaldocs/manager/U_eDocImpressaoDocumentos.h"
#include "fiscaldocs/manager/U_eDoc_Impressao_Comprovantes.h"
#include "fiscaldocs/modelos/U_ImprimeDocumento.h"
#include "finparams/U_ParametroDuplicataFactoring.h"
#include "finparams/U_ParametroFechamentoFreteComissao.h"
#include "finparams/U_ParametroFinanceiro.h"
#include "finparams/U_ParametroFinanceiroDetalhe.h"
#include "finparams/U_ParametroFinanceiroDetalheEmpenho.h"
#include "foundation/forms/C_Print_Form.h"
#include "foundation/forms/U_Erro.h"
#include "foundation/forms/U_Login_Confirmacao.h"
#include "foundation/forms/U_Notify.h"
#include "foundation/forms/U_RelatorioExportar.h"
#include "foundation/lookups/C_FiltroGlobal.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/lookups/C_PesquisaGlobal5Report.h"
#include "foundation/reports/U_Preview.h"
#include "integrations/U_CEP.h"
#include "payables/U_GerarParcelasContasPagar.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "payables/approval/U_AprovacaoTituloPagar.h"
#include "purchases/orders/U_Aprovar_Compra_Detalhes_Novo.h"
#include "purchases/orders/U_Aprovar_Compra_Dialogos.h"
#include "purchases/orders/U_Historico_Consumo_Compras.h"
#include "platform/db/Query.h"
#include "receivables/U_Titulo_Receber_Inconsistencias.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/settlement/U_Recebimento_Titulo.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco.h"
#include "receivables/settlement/U_Recebimento_Titulo_Conversao.h"
#include "receivables/instrucoes/U_Instrucao_Titulo.h"
#include "receivables/settlement/U_Recebimento_Titulo_Banco_Detalhe.h"
#include "platform/matrix/MatrixSetupDialog.h"
#include "platform/serial/SerialSetupDialog.h"
#include "platform/ui/Translation.h"
#include "testsupport/DataBaseTest.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>

#include <functional>

namespace {

// What a row does inside the first modal window it opens.
std::function<void(Form *)> &DentroDaJanela()
{
    // A single slot shared by the table rows and the modal hook of the fixture. A row fills it
    // before it presses a button, and the hook empties it when the first modal window shows. An
    // empty function means that the window is checked and nothing more is done in it.
    static std::function<void(Form *)> f;
    return f;
}

// A row creates its window (not shown yet) with the owner given, or opens it
// from the window that owns it in the product (a detail window from its
// list): the modal windows that open meanwhile are checked as they show.
struct JanelaDaTabela {
    // UTF-8 text that labels the failures of the row. It may name several windows when one row
    // opens them all, so it serves as a label and not as a class name to look up.
    const char *nome;
    // Returns a window that the caller closes and frees. It may come back already shown, when the
    // row had to press a button in it. `banco` is the open bank query of the running test, which
    // the cheque position rows hand to their dialogs.
    std::function<Form *(Form *dono, Query &banco)> cria;
};

// The list `L` shown, and its button `botao` pressed: the detail window opens
// modally over it, and `naDetalhe` may press the detail's own buttons.
template <class L>
JanelaDaTabela pelaLista(const char *nome, SpeedButton *L::*botao, std::function<void(Form *)> naDetalhe = {})
{
    // The button pointer and the action are captured by value, because the row lives in a static
    // table and runs long after this function has returned.
    return {nome, [botao, naDetalhe](Form *dono, Query &) -> Form * {
                auto *lista = Form::CreateForm<L>(dono);
                lista->Show();
                // Filled after the list is shown and just before the click, so the action goes to
                // a window that the click opens and not to one that showing the list might open.
                DentroDaJanela() = naDetalhe;
                (lista->*botao)->Click();
                // If the click opened no modal window, the action is still in the slot. Left
                // there, it would run in a modal window of a later row, where its cast to this
                // row's detail class would be wrong.
                DentroDaJanela() = {};
                return lista;
            }};
}

template <class T>
JanelaDaTabela janela(const char *nome)
{
    // The bank query is ignored here: this row suits windows whose constructor needs nothing
    // beyond the owner.
    return {nome, [](Form *dono, Query &) -> Form * { return Form::CreateForm<T>(dono); }};
}

// A cheque position dialog edits a bank record.
template <class T>
JanelaDaTabela posicaoCheque(const char *nome)
{
    // The dialog gets the address of the walk's own query, so the rows made here share one open
    // query on its current record. The query outlives the dialog, because the walk frees the
    // window before the query goes out of scope.
    return {nome, [](Form *dono, Query &banco) -> Form * { return Form::CreateForm<T>(dono, &banco); }};
}

// The settlement window the cheque receiving works for (the test's stand-in
// over the real tables).
// The settlement window the bank, conversion and line windows bind to.
TF_Recebimento_Titulo *janelaLiquidacao()
{
    // Built at the first call and without an owner, so freeing a row's window or the corner owner
    // does not take it along. The three rows that bind to it reuse the same instance in both
    // passes, with and without an owner.
    static TF_Recebimento_Titulo *liquidacao = Form::CreateForm<TF_Recebimento_Titulo>(nullptr);
    return liquidacao;
}

RecebimentoFalso *liquidacao()
{
    static RecebimentoFalso *l = nullptr;
    // Creation and `abre` go together and run once. Both cheque receiving rows, in both passes,
    // then work on the same opened settlement.
    if (!l) {
        l = new RecebimentoFalso(0);
        l->abre();
    }
    return l;
}

// A role window, as the entity window's "Detalhe" opens it: over the entity
// window prepared on a demo entity (customer and supplier), through the
// role's factory, without owner (the row's owner, when given, takes it).
JanelaDaTabela papel(const char *nome, PapelEntidade Papel)
{
    return {nome, [Papel](Form *dono, Query &) -> Form * {
                static TF_Entidade2_Detalhe *entidade = nullptr;
                // This static belongs to the one lambda in this function, so the nine role rows
                // share a single entity window. The first role row to run builds it and the others
                // reuse it.
                if (!entidade)
                    entidade = Form::CreateForm<TF_Entidade2_Detalhe>(nullptr);
                // The role windows find the entity window through this global and refuse to be
                // created when it is null, as the refusal test below checks. It is set on each
                // run, so a row does not depend on what ran before it.
                F_Entidade2_Detalhe = entidade;
                // Prepared again on each run, so a role window starts from the demo entity and not
                // from what the previous role row left in the shared window. The status is set
                // after this call, so that preparing cannot overwrite it.
                entidade->PreparaDetalhe(6451, false);
                entidade->situacao = QStringLiteral("A");
                // `JanelaDoPapel` gives the factory of the role and the second pair of parentheses
                // calls it with the owner. The tests that walk these rows call
                // `InstalaJanelasPapeis` first.
                Form *janela = JanelaDoPapel(Papel)(dono);
                return janela;
            }};
}

// The cheque list of the cheque row, on the database of the test that made it.
ListaCheques *&cheques()
{
    // The pointer itself is returned by reference, so the cheque row can replace the list and
    // `TearDown` can take it and leave null in its place.
    static ListaCheques *lista = nullptr;
    return lista;
}

// Built once and shared by the tests. A row holds just its label and a function, so building the
// table opens no window and touches no database: that happens when the walk calls `cria`. A window
// with a plain constructor joins by `janela<T>`, one reached from its list by `pelaLista`, and one
// that needs more set-up by a lambda of its own.
const std::vector<JanelaDaTabela> &Janelas()
{
    static const std::vector<JanelaDaTabela> tabela = {
        // foundation
        janela<TF_Erro_Class>("TF_Erro"),
        janela<TF_ProcessarContabilizacaoInconsistencia>("TF_ProcessarContabilizacaoInconsistencia"),
        janela<TF_Login_Confirmacao>("TF_Login_Confirmacao"),
        janela<TF_Notify>("TF_Notify"),
        janela<TF_RelatorioExportar>("TF_RelatorioExportar"),
        {"TF_Print_Form", [](Form *dono, Query &) -> Form * { return Form::CreateForm<TF_Print_Form>(dono, 5); }},
        janela<TF_Preview>("TF_Preview"),
        janela<TF_FiltroGlobal_Class>("TF_FiltroGlobal"),
        janela<TF_FiltroGlobal2_Class>("TF_FiltroGlobal2"),
        janela<TF_PesquisaGlobal_Class>("TF_PesquisaGlobal"),
        janela<TF_PesquisaGlobal2_Class>("TF_PesquisaGlobal2"),
        janela<TF_PesquisaGlobal5_Class>("TF_PesquisaGlobal5"),
        janela<TF_PesquisaGlobal5Report_Class>("TF_PesquisaGlobal5Report"),
        {"TF_ConfiguraImpressoraMatricial",
         [](Form *dono, Query &) -> Form * {
             return Form::CreateForm<TF_ConfiguraImpressoraMatricial>(dono, MatrixDestination::queue("matricial"));
         }},
        {"TF_ConfiguraPortaSerial",
         [](Form *dono, Query &) -> Form * { return Form::CreateForm<TF_ConfiguraPortaSerial>(dono, SerialSettings{}); }},
        // financial parameters
        janela<TF_ParametroFinanceiro>("TF_ParametroFinanceiro"),
        pelaLista<TF_ParametroFinanceiro>("TF_ParametroFinanceiroDetalhe, TF_ParametroFinanceiroDetalheEmpenho, "
                                          "TF_ParametroFechamentoFreteComissao",
                                          &TF_ParametroFinanceiro::B_Altera, [](Form *f) {
                                              // The cast relies on the Altera button of this list
                                              // opening the detail window as its first modal
                                              // window, since the action runs in the first one and
                                              // in no later one.
                                              auto *d = static_cast<TF_ParametroFinanceiroDetalhe *>(f);
                                              // These clicks run while the detail window is still
                                              // inside the modal hook. The windows they open pass
                                              // through the same hook, are checked and cancelled
                                              // there, and the click returns before the next one
                                              // is made. The slot is already empty by then, so the
                                              // nested windows do not run this action again.
                                              d->SpeedButton15->Click();
                                              d->b_addFreteCom->Click();
                                          }),
        // payables
        janela<TF_Titulo_Pagar>("TF_Titulo_Pagar"),
        janela<TF_Titulo_Pagar_Detalhe>("TF_Titulo_Pagar_Detalhe"),
        janela<TF_Titulo_Pagar_Detalhe_Anexos>("TF_Titulo_Pagar_Detalhe_Anexos"),
        janela<TF_Titulo_Pagar_Detalhe_Custo>("TF_Titulo_Pagar_Detalhe_Custo"),
        janela<TF_Titulo_Pagar_Detalhe_Modalidade>("TF_Titulo_Pagar_Detalhe_Modalidade"),
        janela<TF_Titulo_Pagar_Detalhe_Ocorrencia>("TF_Titulo_Pagar_Detalhe_Ocorrencia"),
        janela<TF_GerarParcelasContasPagar>("TF_GerarParcelasContasPagar"),
        janela<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>("TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada"),
        janela<TF_Titulo_Pagar_Ocorrencia>("TF_Titulo_Pagar_Ocorrencia"),
        janela<TF_AprovacaoTituloPagar>("TF_AprovacaoTituloPagar"),
        janela<TF_AprovacaoTituloPagarDetalhe>("TF_AprovacaoTituloPagarDetalhe"),
        janela<TF_AprovacaoTituloPagarOcorrencia>("TF_AprovacaoTituloPagarOcorrencia"),
        janela<TF_AprovacaoTituloPagarTitulosConvertido>("TF_AprovacaoTituloPagarTitulosConvertido"),
        janela<TF_Detalhe_Aprovacao_Titulo_Pagar>("TF_Detalhe_Aprovacao_Titulo_Pagar"),
        janela<TF_Titulo_Pagar_Vencimentos_Notas_Entrada>("TF_Titulo_Pagar_Vencimentos_Notas_Entrada"),
        janela<TF_ParametroDuplicataFactoring>("TF_ParametroDuplicataFactoring"),
        // purchase invoices and returns
        janela<TF_NotasEntrada>("TF_NotasEntrada"),
        janela<TF_HistoricoAlteracaoNFEntrada>("TF_HistoricoAlteracaoNFEntrada"),
        {"TF_NotasEntradaDetalhe (a demo invoice of the list, by its Altera)",
         [](Form *dono, Query &) -> Form * {
             auto *lista = Form::CreateForm<TF_NotasEntrada>(dono);
             // The list must be shown and searched before its detail can open, so this row does by
             // hand what `pelaLista` does for the lists that need no filter.
             lista->Show();
             // Both ends of the period are the same day, which narrows the list to the demo
             // invoices of that day. The dates go in before the search handler runs, because it is
             // the search that fills the query used below.
             lista->AdrockDateTimeEdit1->SetText(QStringLiteral("10/12/2026"));
             lista->AdrockDateTimeEdit2->SetText(QStringLiteral("10/12/2026"));
             lista->b_executaClick(nullptr);
             // Puts the query on a known invoice, so that Altera opens that one and not whichever
             // comes first. The expectation tells a missing demo record apart from a window that
             // fails to open.
             EXPECT_TRUE(lista->Q_Nota_Entrada->Locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), Variant(9111.0)));
             lista->B_Altera->Click();
             // The list comes back already shown, so the walk does not show it again. The detail
             // was checked by the modal hook during the click.
             return lista;
         }},
        janela<TF_MotivoDevolucao>("TF_MotivoDevolucao"),
        janela<TF_MotivoDevolucaoDetalhe>("TF_MotivoDevolucaoDetalhe"),
        janela<TF_DevolucaoMercadoriaAssistente>("TF_DevolucaoMercadoriaAssistente"),
        // purchase-order approval
        janela<TF_Aprovar_Compra_Detalhes_Novo>("TF_Aprovar_Compra_Detalhes_Novo"),
        janela<TF_Aprovar_Compra_Detalhes_Pagamento>("TF_Aprovar_Compra_Detalhes_Pagamento"),
        janela<TF_Cotacao_Novo>("TF_Cotacao_Novo"),
        janela<TF_Aprovar_Compra_Legenda>("TF_Aprovar_Compra_Legenda"),
        janela<TF_Historico_Consumo_Compras>("TF_Historico_Consumo_Compras"),
        janela<TF_Dialogo_Impressao>("TF_Dialogo_Impressao"),
        // receivables
        janela<TF_Titulo_Receber_Novo>("TF_Titulo_Receber_Novo"),
        janela<TF_Titulo_Receber_Inconsistencias>("TF_Titulo_Receber_Inconsistencias"),
        janela<TF_Titulo_Receber_Novo_Detalhe>("TF_Titulo_Receber_Novo_Detalhe"),
        janela<TF_GerarParcelasContasReceber>("TF_GerarParcelasContasReceber"),
        janela<TF_Titulo_Receber_Novo_Detalhe_Instrucao>("TF_Titulo_Receber_Novo_Detalhe_Instrucao"),
        janela<TF_Titulo_Receber_Novo_Observacao_Instrucao>("TF_Titulo_Receber_Novo_Observacao_Instrucao"),
        janela<TF_Instrucao_Titulo_Detalhe>("TF_Instrucao_Titulo_Detalhe"),
        janela<TF_Acompanhamento_Titulo_Receber>("TF_Acompanhamento_Titulo_Receber"),
        janela<TF_Titulo_Receber_Novo_Detalhe_Boleto>("TF_Titulo_Receber_Novo_Detalhe_Boleto"),
        janela<TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar>("TF_Titulo_Receber_Novo_Detalhe_Boleto_Complementar"),
        janela<TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza>("TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza (without its boleto: refused)"),
        // the settlement of receivable titles and its line window
        janela<TF_Recebimento_Titulo>("TF_Recebimento_Titulo"),
        {"TF_Recebimento_Titulo_Banco_Detalhe",
         [](Form *dono, Query &) -> Form * {
             // The settlement goes in as a separate argument and does not become the owner. The
             // window is therefore still measured against the row's owner, or against the screen
             // when there is none.
             return Form::CreateForm<TF_Recebimento_Titulo_Banco_Detalhe>(dono, janelaLiquidacao());
         }},
        {"TF_Recebimento_Titulo_Banco",
         [](Form *dono, Query &) -> Form * {
             return Form::CreateForm<TF_Recebimento_Titulo_Banco>(dono, janelaLiquidacao());
         }},
        {"TF_Recebimento_Titulo_Conversao",
         [](Form *dono, Query &) -> Form * {
             return Form::CreateForm<TF_Recebimento_Titulo_Conversao>(dono, janelaLiquidacao());
         }},
        // the collection instruction batch window
        janela<TF_Instrucao_Titulo>("TF_Instrucao_Titulo"),
        // receiving cheques for a settlement
        {"TF_Recebimento_Titulo_Cheque",
         [](Form *dono, Query &) -> Form * { return Form::CreateForm<TF_Recebimento_Titulo_Cheque>(dono, liquidacao()); }},
        {"TF_Recebimento_Titulo_Cheque_Detalhe (a new cheque of the receiving window)",
         [](Form *dono, Query &) -> Form * {
             auto *r = Form::CreateForm<TF_Recebimento_Titulo_Cheque>(dono, liquidacao());
             // The operation is set before the window is shown, so it is in place for whatever the
             // window does as it opens. The click that follows then opens the detail for a new
             // cheque.
             r->operacao_cheque = QStringLiteral("N");
             r->Show();
             r->SpeedButton1->Click();
             return r;
         }},
        // banks and bank movements
        janela<TF_Banco_Detalhe>("TF_Banco_Detalhe"),
        janela<TF_Movimento_Bancario_Novo>("TF_Movimento_Bancario_Novo"),
        janela<TF_Movimento_Bancario_Detalhe_Novo>("TF_Movimento_Bancario_Detalhe_Novo"),
        janela<TF_Banco>("TF_Banco"),
        janela<TF_Banco_Detalhe_Extrato_Bancario>("TF_Banco_Detalhe_Extrato_Bancario"),
        janela<TF_Transferencia_Manual>("TF_Transferencia_Manual"),
        // entities and integrations
        janela<TF_CepCadastro>("TF_CepCadastro"),
        janela<TF_CepCadastroDetalhe>("TF_CepCadastroDetalhe"),
        janela<TF_CEP>("TF_CEP"),
        janela<TF_Entidade2>("TF_Entidade2"),
        janela<TF_Entidade2_Detalhe>("TF_Entidade2_Detalhe"),
        janela<TF_Pesquisa_Entidade2>("TF_Pesquisa_Entidade2"),
        janela<TF_Historico_Entidade>("TF_Historico_Entidade"),
        janela<TF_Simulador_Credito>("TF_Simulador_Credito"),
        janela<TF_Solicita_Alteracao_Limite_Credito>("TF_Solicita_Alteracao_Limite_Credito"),
        janela<TF_ConsultaPreCadastroEntidade>("TF_ConsultaPreCadastroEntidade"),
        janela<TF_OrdemCompraDetalhePrioridadeMonitoramento>("TF_OrdemCompraDetalhePrioridadeMonitoramento"),
        janela<TF_CriterioPagamentoComissao>("TF_CriterioPagamentoComissao"),
        janela<TF_EditorListaAgente>("TF_EditorListaAgente"),
        janela<TF_IntegracaoMonitoramentoViagens>("TF_IntegracaoMonitoramentoViagens"),
        janela<TF_Entidade2_Cliente_EnderecoR>("TF_Entidade2_Cliente_EnderecoR"),
        papel("TF_Entidade2_Cliente (over the entity window)", PapelEntidade::Cliente),
        papel("TF_Entidade2_Fornecedor (over the entity window)", PapelEntidade::Fornecedor),
        papel("TF_Entidade2_Transportadora (over the entity window)", PapelEntidade::Transportadora),
        papel("TF_Entidade2_Representante (over the entity window)", PapelEntidade::Representante),
        papel("TF_Entidade2_Funcionario (over the entity window)", PapelEntidade::Funcionario),
        papel("TF_Entidade2_Terceiro (over the entity window)", PapelEntidade::Terceiro),
        papel("TF_Entidade2_Pecuarista (over the entity window)", PapelEntidade::Pecuarista),
        papel("TF_Entidade2_Cooperado (over the entity window)", PapelEntidade::Cooperado),
        papel("TF_Entidade2_AssessorPecuario (over the entity window)", PapelEntidade::Assessor),
        janela<TF_PropriedadeRuralDetalhe>("TF_PropriedadeRuralDetalhe (without the customer window: refused)"),
        janela<TF_Tipo_Tabela>("TF_Tipo_Tabela"),
        janela<TF_Tipo_Tabela_Detalhe>("TF_Tipo_Tabela_Detalhe"),
        janela<TF_Unidade_Medida>("TF_Unidade_Medida"),
        janela<TF_Unidade_Medida_Detalhe>("TF_Unidade_Medida_Detalhe"),
        // boletos
        janela<TF_Config_Boleto>("TF_Config_Boleto"),
        janela<TF_Copia_Config_Boleto>("TF_Copia_Config_Boleto"),
        janela<TF_TipoCodBar>("TF_TipoCodBar"),
        janela<TF_eDocImpressaoBoleto>("TF_eDocImpressaoBoleto"),
        janela<TF_Rel_DivergenciaHomologacao>("TF_Rel_DivergenciaHomologacao"),
        janela<TF_MensagemNossoNumero>("TF_MensagemNossoNumero"),
        // cheques
        janela<TF_Impressao_Cheque_Ostrile>("TF_Impressao_Cheque_Ostrile"),
        janela<TF_Impressao_Cheque_Ostrile_Numero>("TF_Impressao_Cheque_Ostrile_Numero"),
        {"TF_Impressao_Cheque_Adiciona_Ostrile",
         [](Form *dono, Query &banco) -> Form * {
             // The row runs once per owner, so a list from the earlier pass may still be there.
             // Deleting null is harmless on the first one.
             delete cheques();
             // Built on the database behind the bank query, which is that of the running test. The
             // list is kept outside the lambda because the window goes on being shown and checked
             // after the lambda returns.
             cheques() = new ListaCheques(*banco.GetDatabase());
             return Form::CreateForm<TF_Impressao_Cheque_Adiciona_Ostrile>(dono, *cheques(), 1);
         }},
        {"TF_Impressao_Cheque_Modifica_Ostrile",
         [](Form *dono, Query &banco) -> Form * {
             return Form::CreateForm<TF_Impressao_Cheque_Modifica_Ostrile>(dono, &banco);
         }},
        posicaoCheque<TF_Detalhe_Banco_Cheque_Valores>("TF_Detalhe_Banco_Cheque_Valores"),
        posicaoCheque<TF_Detalhe_Banco_Cheque_Extenso>("TF_Detalhe_Banco_Cheque_Extenso"),
        posicaoCheque<TF_Detalhe_Banco_Cheque_Extenso2>("TF_Detalhe_Banco_Cheque_Extenso2"),
        posicaoCheque<TF_Detalhe_Banco_Cheque_Nominal>("TF_Detalhe_Banco_Cheque_Nominal"),
        posicaoCheque<TF_Detalhe_Banco_Cheque_Data>("TF_Detalhe_Banco_Cheque_Data"),
        posicaoCheque<TF_Detalhe_Banco_Cheque_Vencimento>("TF_Detalhe_Banco_Cheque_Vencimento"),
        posicaoCheque<TF_Detalhe_Banco_Cheque_Ano>("TF_Detalhe_Banco_Cheque_Ano"),
    };
    return tabela;
}

class JanelasNaTela : public testsupport::DataBaseTest
{
protected:
    // The base class comes last, because the cheque list refers to the database that the base
    // class looks after.
    void TearDown() override
    {
        // The exchange also leaves null behind. Without it, the cheque row of the next test would
        // delete the same list a second time, since the pointer is static and outlives the
        // fixture.
        delete std::exchange(cheques(), nullptr); // before its database goes
        testsupport::DataBaseTest::TearDown();
    }

    // Opens the window of each row, without an owner and with each owner
    // given, and hands `confere` every window shown: the row's own and each
    // modal window it opens meanwhile. Each is closed and freed afterwards.
    void PercorreJanelas(const std::vector<JanelaDaTabela> &linhas, const std::vector<Form *> &donos,
                         const std::function<void(const QString &, Form *)> &confere)
    {
        // Opened once for the whole walk and declared before the hook and the loops, so that rows
        // can keep a pointer to it while their windows live.
        Query banco(*db);
        banco.SQL.SetText(QStringLiteral("SELECT * FROM kavro_fin.banco ORDER BY codigo_banco"));
        banco.Open();
        // Declared outside the hook and captured by reference, so a modal window is reported under
        // the row that is running when it opens.
        QString linhaAtual;
        // Called for a modal window in place of a user's answer. It refers to locals of this
        // method, so it serves the windows opened during this walk, and a test that opens windows
        // in another way installs its own hook.
        janela = [&](Form *f) {
            // Lets the pending show, layout and move events run first, as sizes and positions read
            // before them may not be the final ones.
            QCoreApplication::processEvents();
            confere(linhaAtual + QStringLiteral(" / ") + f->metaObject()->className(), f);
            // The slot is emptied before the action runs. The action may open further modal
            // windows, which come back to this hook, and with the slot still full they would run
            // the same action again, on the wrong window.
            if (std::function<void(Form *)> dentro = std::exchange(DentroDaJanela(), {}))
                dentro(f);
            // The modal window ends as if cancelled, so the click that opened it returns and the
            // row can go on.
            return ModalResult::Cancel;
        };
        for (const JanelaDaTabela &linha : linhas) {
            for (Form *dono : donos) {
                // Set before the row runs, because modal windows may open inside `cria`. The row
                // "TF_Banco" with an owner reads "TF_Banco (com dono)", and a modal window adds "
                // / " and its class name to that.
                linhaAtual = QString::fromUtf8(linha.nome) + (dono ? QStringLiteral(" (com dono)") : QString());
                Form *f = linha.cria(dono, banco);
                // Rows that go through a list return it already shown, while the plain ones return
                // a window that has not been shown yet.
                if (!f->Visible())
                    f->Show();
                QCoreApplication::processEvents();
                confere(linhaAtual, f);
                // Closed before it is freed, so the window goes through its own closing steps
                // while it is still whole. The transaction is looked at after that, when the
                // window can no longer be using it.
                f->Close();
                f->Free();
                // A window that works inside its caller's transaction (the cheque
                // receiving inside the settlement's) leaves it to the caller.
                if (db->InTransaction())
                    db->Rollback();
            }
        }
    }
};

// The width a button's caption takes, with the room its style draws around it.
int LarguraLegenda(const QAbstractButton *b)
{
    // Tested first, because this class measures its own caption and the general rule at the end
    // would not count what it draws around the text.
    if (auto *s = qobject_cast<const SpeedButton *>(b))
        return s->CaptionWidth();
    // These draw an indicator beside the text, so the text width alone is too small and the size
    // hint is used, which covers both.
    if (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b))
        return b->sizeHint().width();
    QString texto = b->text();
    // Drops the shortcut marks, which take no width on the button. "&New" becomes "New". In "A &&
    // B" the first mark is kept because another follows it, and the second is removed, which
    // leaves "A & B", the text as it is drawn.
    texto.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    // Four pixels are added for the margin: a caption 40 pixels wide asks for a button of at least
    // 44.
    return b->fontMetrics().horizontalAdvance(texto) + 4;
}

// Inside a scrolled view (a grid, a scrolling page) a control may lie out of
// sight: the view scrolls to it.
bool DentroDeRolagem(const QWidget *w, const QWidget *janela)
{
    // The search starts at the parent, so a scroll view that sits directly on the window is still
    // checked itself, while what lies inside it is excused. It stops at the window and does not
    // look at what owns it.
    for (const QWidget *p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

// Every button shown reads whole, and every control shown lies inside its
// panel and the window; the window is as wide as its caption.
void confereControles(const QString &nome, Form *f)
{
    SCOPED_TRACE(nome.toStdString());
    QFont negrito = f->font();
    // The bold is set on a copy, so the title is measured in a bold font while the window keeps
    // its own.
    negrito.setBold(true);
    EXPECT_GE(f->width(), Form::LarguraTitulo(f->windowTitle(), negrito)) << f->windowTitle().toStdString();
    // Every column of its tables shows, unless the window already takes the
    // screen's whole width.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A window narrower than the screen could still have grown, so a table that lacks width there
    // is a failure. At full width there is no more room to give, and a hidden column is accepted.
    if (f->frameGeometry().width() < area.width())
        EXPECT_LE(f->LarguraQueFaltaAsTabelas(), 0) << f->windowTitle().toStdString();
    for (QWidget *w : f->findChildren<QWidget *>()) {
        // The search returns descendants at any depth, including other windows owned by this one.
        // Those have their own coordinates and are checked when they are shown themselves, so they
        // are left out, as are hidden controls and the contents of scrolled views.
        if (!w->isVisible() || w->isWindow() || w->window() != f || DentroDeRolagem(w, f))
            continue;
        const QString quem = QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromUtf8(w->metaObject()->className()));
        // Buttons without text, such as those with just an icon, have no caption that could be
        // cut.
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->text().isEmpty())
            EXPECT_LE(LarguraLegenda(b), b->width()) << quem.toStdString() << " \"" << b->text().toStdString() << "\"";
        // The place is checked for controls that the user works with. Labels, panels and other
        // plain widgets leave here.
        if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w)
            && !qobject_cast<QAbstractSpinBox *>(w) && !qobject_cast<QAbstractScrollArea *>(w))
            continue;
        // The geometry of a widget is given in its parent's coordinates, so the parent counts as a
        // rectangle that starts at 0,0. In a panel 200 wide, a control at x 150 with width 60 ends
        // at pixel 209, beyond the panel's last pixel 199, and fails.
        const QRect noDono(QPoint(), w->parentWidget()->size());
        EXPECT_TRUE(noDono.contains(w->geometry())) << quem.toStdString() << " in " << w->parentWidget()->objectName().toStdString();
        // The same control in window coordinates. This catches one that fits its panel while the
        // panel itself runs past the edge of the window, which the check above cannot see.
        const QRect naJanela(w->mapTo(f, QPoint()), w->size());
        EXPECT_TRUE(f->rect().contains(naJanela)) << quem.toStdString();
    }
}

// Inside the screen's area, and centred on its owner (or the screen) unless
// the area's edge stops it.
void confereLugar(const QString &nome, Form *f)
{
    // Runs before the trace below is opened, because it opens one with the same name and a failure
    // would otherwise show the name twice.
    confereControles(nome, f);
    SCOPED_TRACE(nome.toStdString());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The parent may be a control inside a window, so its top-level window is the one that counts
    // as the owner.
    QWidget *dono = f->parentWidget() ? f->parentWidget()->window() : nullptr;
    // A hidden owner counts as none, and the window is then expected at the centre of the
    // available area.
    const QPoint centro = dono && dono->isVisible() ? dono->frameGeometry().center() : area.center();
    const QRect janela = f->frameGeometry();
    EXPECT_TRUE(area.contains(janela)) << janela.x() << "," << janela.y() << " " << janela.width() << "x"
                                       << janela.height();
    const QPoint meio = janela.center();
    // A window that touches the left or right edge was stopped there and cannot be centred, so
    // this axis is skipped. With the owner's centre at x 259, a window 600 wide would start at -41
    // and has to be moved to the edge. One 400 wide starts near 59 and is checked.
    if (janela.left() > area.left() && janela.right() < area.right()) {
        // One pixel of difference is allowed because centres are whole numbers. A span from 10 to
        // 509 has its middle at 259.5 and reports 259.
        EXPECT_LE(std::abs(meio.x() - centro.x()), 1) << "centre x " << meio.x() << " for " << centro.x();
    }
    // Judged apart from the horizontal axis: a window stopped at the top can still be centred from
    // left to right.
    if (janela.top() > area.top() && janela.bottom() < area.bottom()) {
        EXPECT_LE(std::abs(meio.y() - centro.y()), 1) << "centre y " << meio.y() << " for " << centro.y();
    }
}

TEST_F(JanelasNaTela, CadaJanelaCabeNaTelaECentradaNoDonoOuNaTela)
{
    QScreen *tela = QGuiApplication::primaryScreen();
    // An assertion, so the test ends here on any other screen: the edges and centres expected
    // later depend on this size.
    ASSERT_EQ(tela->geometry(), QRect(0, 0, 1280, 800));
    InstalaJanelasPapeis(); // as the library that opens the entity window does
    // An owner in a corner, so "centred on the owner" differs from the screen's centre.
    Form *dono = Form::CreateForm<Form>(nullptr);
    // Without a frame, this size at 10,10 puts the owner's centre at 259,159, far from 639,399,
    // the centre of the full screen. A window that ignored its owner would miss by much more than
    // the one pixel allowed.
    dono->resize(500, 300);
    dono->move(10, 10);
    dono->show();
    PercorreJanelas(Janelas(), {nullptr, dono}, confereLugar);
    // Freed after the walk, because the second pass of each row opens its window under this owner.
    dono->Free();
}

// With the session's language English (DBSync sets it before the host's
// export opens a window), every caption the translation tables of the list,
// detail and print bases carry reads in English, in every window of the
// libraries that derives from them, whatever the window builds after its
// base; a text no table translates keeps its Portuguese.
TEST_F(JanelasNaTela, EmInglesAsLegendasTraduzidasNaoFicamEmPortugues)
{
    InstalaJanelasPapeis();
    // `tabela` and `componente` are object names looked up in the window, and `ingles` is the
    // exact caption expected, with its shortcut mark, because the comparison does not strip it.
    struct Traducao {
        const char *tabela, *componente, *ingles;
    };
    static const Traducao traducoes[] = {
        {"siLang_F_EntryGrid5", "B_Novo", "&New"},       {"siLang_F_EntryGrid5", "Novo1", "&New"},
        {"siLang_F_EntryGrid5", "B_Altera", "&Edit"},    {"siLang_F_EntryGrid5", "Altera1", "&Edit"},
        {"siLang_F_EntryGrid5", "B_Exclui", "&Delete"},  {"siLang_F_EntryGrid5", "Exclui1", "&Delete"},
        {"siLang_F_EntryGrid5", "B_Filtro", "&Filter"},  {"siLang_F_EntryGrid5", "Filtro1", "&Filter"},
        {"siLang_F_EntryGrid5", "B_Localiza", "&Find"},  {"siLang_F_EntryGrid5", "B_Print", "&Print"},
        {"siLang_F_EntryGrid5", "Imprime1", "&Print"},   {"siLang_F_EntryGrid5", "B_Sair", "E&xit"},
        {"siLang_F_EntryGrid5", "Sair1", "E&xit"},       {"siLang_F_DetailGrid5", "B_Novo", "&New"},
        {"siLang_F_DetailGrid5", "Novo1", "&New"},       {"siLang_F_DetailGrid5", "B_Sair", "E&xit"},
        {"siLang_F_DetailGrid5", "Sair1", "E&xit"},      {"siLang_F_DetailGrid5", "Adiciona1", "&Adds"},
        {"siLang_F_DetailGrid5", "Exclui1", "&Delete"},  {"siLang_F_Print_Form5", "B_Visualiza", "&View"},
        {"siLang_F_Print_Form5", "B_Imprime", "&Print"}, {"siLang_F_Print_Form5", "B_Envia", "&Send"},
        {"siLang_F_Print_Form5", "B_Sair", "E&xit"},
    };
    // Leftover captions are gathered and compared once at the end, so a single failure lists them
    // all with their window and component.
    QStringList emPortugues;
    int conferidas = 0;
    const auto confere = [&](const QString &nome, Form *f) {
        bool traduzida = false;
        for (const Traducao &t : traducoes) {
            // Looks at direct children alone, so a table that belongs to a form nested deeper does
            // not make this window count as one of that kind.
            if (!f->findChild<TranslationTable *>(QString::fromLatin1(t.tabela), Qt::FindDirectChildrenOnly))
                continue;
            traduzida = true;
            // Unlike the table, the component is searched at any depth, since buttons sit on
            // panels and menu items inside menus.
            QObject *c = f->findChild<QObject *>(QString::fromLatin1(t.componente));
            const auto *item = qobject_cast<MenuItem *>(c);
            const auto *botao = qobject_cast<QAbstractButton *>(c);
            // A component that is absent, or is neither a menu item nor a button, takes the
            // expected text and so passes. A window may lack some of the buttons of its base
            // without failing here.
            const QString texto = item ? item->Caption() : botao ? botao->text() : QString::fromLatin1(t.ingles);
            if (texto != QLatin1String(t.ingles))
                emPortugues << QStringLiteral("%1: %2 \"%3\"").arg(nome, QString::fromLatin1(t.componente), texto);
        }
        // Adds one per window that has at least one of the tables, however many of its captions
        // matched. The minimum at the end uses this count, so the test cannot pass because no
        // table was found.
        conferidas += traduzida;
    };
    struct Idioma {
        // The language is set before the walk creates its windows. The destructor goes back to
        // Portuguese however the test ends, so that later tests, such as the one comparing
        // Portuguese messages, do not run in English.
        Idioma() { LanguageDispatcher::Main().SetActiveLanguage(LanguageEnglish); }
        ~Idioma() { LanguageDispatcher::Main().SetActiveLanguage(LanguagePortuguese); }
    } ingles;
    // A copy, because the shared table is constant and the four rows added below belong to this
    // test alone.
    std::vector<JanelaDaTabela> linhas = Janelas();
    // The leading `::` is needed: inside the fixture, `janela` is the modal hook member, which
    // hides the function template of the same name.
    linhas.push_back(::janela<U_eDoc::TF_LayoutNotaFiscal>("TF_LayoutNotaFiscal"));
    linhas.push_back(::janela<TF_eDoc_Impressao_Comprovantes>("TF_eDoc_Impressao_Comprovantes"));
    linhas.push_back(::janela<TF_eDocImpressaoDocumentos>("TF_eDocImpressaoDocumentos"));
    linhas.push_back(::janela<TF_ImprimeDocumento>("TF_ImprimeDocumento"));
    // One pass without an owner is enough, as captions are compared here and not positions.
    PercorreJanelas(linhas, {nullptr}, confere);
    EXPECT_EQ(emPortugues, QStringList());
    // The list, detail and print windows of the libraries were among them.
    EXPECT_GE(conferidas, 10);
}

// A window opened without the window that hands it its record refuses with
// a message naming that window, and closes and frees without a fault: a role
// window of an entity is not even created without the entity window.
TEST_F(JanelasNaTela, SemQuemAsAbreRecusamComUmaMensagem)
{
    InstalaJanelasPapeis();
    // No entity window (the table's role rows leave theirs behind).
    TF_Entidade2_Detalhe *entidade = std::exchange(F_Entidade2_Detalhe, nullptr);
    // `mensagem` is the full text expected as the first message. The role windows share one text,
    // since what they lack is the same entity window.
    const struct {
        const char *nome;
        std::function<Form *()> cria;
        const char *mensagem;
    } casos[] = {
        {"TF_NotasEntradaDetalhe", [] { return Form::CreateForm<TF_NotasEntradaDetalhe>(nullptr); },
         "Abra a nota pela janela de notas de entrada."},
        {"TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza",
         [] { return Form::CreateForm<TF_Titulo_Receber_Novo_Detalhe_Boleto_Visualiza>(nullptr); },
         "Abra o boleto gerado pela janela do boleto complementar do título."},
        {"TF_PropriedadeRuralDetalhe", [] { return Form::CreateForm<TF_PropriedadeRuralDetalhe>(nullptr); },
         "Abra a propriedade rural pela janela do cliente."},
        {"TF_Entidade2_Cliente", [] { return Form::CreateForm<TF_Entidade2_Cliente>(nullptr); }, "A janela da entidade não está aberta."},
        {"TF_Entidade2_Fornecedor", [] { return Form::CreateForm<TF_Entidade2_Fornecedor>(nullptr); }, "A janela da entidade não está aberta."},
        {"TF_Entidade2_Transportadora", [] { return Form::CreateForm<TF_Entidade2_Transportadora>(nullptr); },
         "A janela da entidade não está aberta."},
        {"TF_Entidade2_Representante", [] { return Form::CreateForm<TF_Entidade2_Representante>(nullptr); },
         "A janela da entidade não está aberta."},
        {"TF_Entidade2_Funcionario", [] { return Form::CreateForm<TF_Entidade2_Funcionario>(nullptr); }, "A janela da entidade não está aberta."},
        {"TF_Entidade2_Terceiro", [] { return Form::CreateForm<TF_Entidade2_Terceiro>(nullptr); }, "A janela da entidade não está aberta."},
        {"TF_Entidade2_Pecuarista", [] { return Form::CreateForm<TF_Entidade2_Pecuarista>(nullptr); }, "A janela da entidade não está aberta."},
        {"TF_Entidade2_Cooperado", [] { return Form::CreateForm<TF_Entidade2_Cooperado>(nullptr); }, "A janela da entidade não está aberta."},
        {"TF_Entidade2_AssessorPecuario", [] { return Form::CreateForm<TF_Entidade2_AssessorPecuario>(nullptr); },
         "A janela da entidade não está aberta."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptied for each case, so the first entry read below is a message of this window and not
        // of the one before.
        erros.clear();
        Form *f = nullptr;
        // A refusal can come in two ways. A constructor that throws leaves `f` null and its
        // message is added here by hand. A window that is created must bring its message into the
        // same list by the time it has been shown and closed.
        try {
            f = c.cria();
        } catch (const Exception &e) {
            erros << e.message();
        }
        // Null when creation threw, and then there is no window to show, close or free.
        if (f) {
            f->Show();
            QCoreApplication::processEvents();
            f->Close();
            f->Free();
        }
        EXPECT_FALSE(erros.isEmpty());
        // `value(0)` gives an empty string when the list is empty, so a window that refuses
        // without a message fails both expectations instead of stopping the test run.
        EXPECT_EQ(erros.value(0), QString::fromUtf8(c.mensagem));
    }
    // Put back because the shared entity window of the role rows outlives this test.
    F_Entidade2_Detalhe = entidade;
}

// The financial parameters' detail window is taller than the screen: its
// pages scroll, and every group of the page can be scrolled into view.
TEST_F(JanelasNaTela, PaginasLongasRolam)
{
    auto *lista = Form::CreateForm<TF_ParametroFinanceiro>(nullptr);
    lista->Show();
    bool visto = false;
    // Takes the place of the walk's hook, since this test opens its windows directly. It is
    // installed before the click that opens the detail.
    janela = [&](Form *f) {
        QCoreApplication::processEvents();
        auto *rolagem = f->findChild<QScrollArea *>(QStringLiteral("ClientScroll"));
        EXPECT_NE(rolagem, nullptr);
        // The lambda returns a value, so a fatal assertion, which returns nothing, cannot be used
        // here. The expectation above records the failure and this return avoids using the null
        // pointer.
        if (!rolagem)
            return ModalResult::Cancel;
        visto = true;
        EXPECT_LE(f->frameGeometry().height(), 800);
        // The page must really be taller than the part of it that shows. Otherwise the scroll area
        // would have nothing to scroll and the check below would prove nothing.
        EXPECT_GT(rolagem->widget()->height(), rolagem->viewport()->height());
        // The lowest control of the page can be brought into view.
        QWidget *grupo = f->findChild<QWidget *>(QStringLiteral("edtSenhaWebService"));
        if (grupo) {
            rolagem->ensureWidgetVisible(grupo);
            // Lets the scrolling take effect before the position of the control is read.
            QCoreApplication::processEvents();
            const QRect visivel = rolagem->viewport()->rect();
            // Both rectangles are in viewport coordinates. In a viewport 600 high, a control still
            // at y 900 lies outside 0 to 599 and fails. Showing a part of the control is enough,
            // as the two need to overlap and not to contain one another.
            EXPECT_TRUE(visivel.intersects(QRect(grupo->mapTo(rolagem->viewport(), QPoint()), grupo->size())));
        }
        return ModalResult::Cancel;
    };
    lista->B_Altera->Click();
    // The click returns after the modal window has been dismissed, so the flag is final here. It
    // stays false if no window opened or if the scroll area was not found, and the checks inside
    // the hook cannot be skipped unnoticed.
    EXPECT_TRUE(visto);
    lista->Close();
    lista->Free();
}

} // namespace
