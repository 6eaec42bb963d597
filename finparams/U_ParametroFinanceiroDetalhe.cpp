/*
 * Builds and runs the window that edits one row of financial parameters with its child lists:
 * commitments, fixed due days, authorising users, closing periods and factoring exceptions. The
 * layout class creates pages, controls and queries; the behaviour class wires them, and FormShow
 * opens the lists for the current row. Switches enable dependent fields and clear their columns
 * when turned off. Code fields share one look-up path driven by the column name. Child lines are
 * either written at once or, for a new row, held back until its save calls OnCommit.
 */
#include "finparams/U_ParametroFinanceiroDetalhe.h"

#include "finparams/ParametroFinanceiroPesquisas.h"
#include "finparams/ParametroFinanceiroSQL.h"
#include "finparams/PesquisaParametro.h"
#include "foundation/TextoSQL.h"
#include "finparams/U_ParametroDuplicataFactoring.h"
#include "finparams/U_ParametroFechamentoFreteComissao.h"
#include "finparams/U_ParametroFinanceiroDetalheEmpenho.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Erro.h"
#include "foundation/forms/U_Controles.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QRadioButton>
#include <QTabWidget>

TF_ParametroFinanceiroDetalhe *F_ParametroFinanceiroDetalhe = nullptr;

using namespace Construtores;

namespace {

QString S(const char *texto) { return QString::fromUtf8(texto); }

// Changes the palette's Base role, the background of an edit: white when writable, the button
// colour when not. Only the look is changed; Habilita sets the actual read-only state.
void Cor(QWidget *w, bool janela)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, janela ? QColor(Qt::white) : w->palette().color(QPalette::Button));
    w->setPalette(p);
}

// Writable (window colour, in the Tab order) or read-only (button face, out of it).
void Habilita(DBEdit *e, bool on)
{
    e->SetReadOnly(!on);
    // ClickFocus keeps a read-only field out of the Tab order while still letting the user click
    // into it, for example to select and copy its text.
    e->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    Cor(e, on);
    // The button is found by name among the children of the same parent, so "DBEdit49" would look
    // for "DBEdit49_Pesquisa". An edit without a look-up has no such child and is simply skipped.
    if (auto *b = e->parentWidget()->findChild<SpeedButton *>(e->objectName() + QStringLiteral("_Pesquisa")))
        b->setEnabled(on);
}

// A flag of a settlement row: component name and column take the row's
// number (the column at "%1"); without a name, the caption stands alone.
struct MarcaLiquidacao {
    // Nome null marks an entry that is only a caption; Coluna is not read in that case.
    const char *Nome, *Rotulo, *Coluna;
};
// The caption placed between the flags that choose what goes into the account and the flags that
// say what may be changed.
const MarcaLiquidacao PermiteModificar{nullptr, "Permite Modificar:", nullptr};

// The row of an addition's or a discount's settlement flags, "Acréscimo 1" ...
void marcasLiquidacao(Panel *p, const char *rotulo, const char *numero, std::initializer_list<MarcaLiquidacao> marcas)
{
    // The row number as text, for example "1". It is used three times: at the end of the component
    // name, inside the column name and at the end of the row caption.
    const QString k = QString::fromLatin1(numero);
    QList<QWidget *> itens;
    // With number "1", the entry "ckbPagMulta" with "PAG_ACRESCIMO%1_MULTA" becomes the check box
    // ckbPagMulta1 on column PAG_ACRESCIMO1_MULTA. The cast gives both branches of the conditional
    // the common type QWidget.
    for (const MarcaLiquidacao &m : marcas)
        itens << (m.Nome ? static_cast<QWidget *>(Caixa(p, S(m.Nome) + k, S(m.Rotulo), S(m.Coluna).arg(k)))
                         : new QLabel(S(m.Rotulo)));
    p->AddRow(S(rotulo) + k, Linha(p, itens));
}

// True only for an existing dataset in edit or insert. The switch handlers use it before clearing
// columns, because they also run while the window is merely being shown.
bool editando(DataSet *d)
{
    return d && (d->State() == DataSetState::Edit || d->State() == DataSetState::Insert);
}

} // namespace

// --- Layout ---------------------------------------------------------------------------------

TCF_ParametroFinanceiroDetalhe::TCF_ParametroFinanceiroDetalhe(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("TF_ParametroFinanceiroDetalhe"));
    SetCaption(S("Detalhe Parâmetro Financeiro"));

    // The company, above the pages.
    DBEdit_Empresa = new DBEdit(Client(), QStringLiteral("DBEdit_Empresa"), nullptr, QStringLiteral("CODIGO_EMPRESA"));
    DBEdit_RazaoSocial = new DBEdit(Client(), QStringLiteral("DBEdit_RazaoSocial"), nullptr, QStringLiteral("RAZAO_SOCIAL"));
    DBEdit_RazaoSocial->SetReadOnly(true);
    DBEdit_RazaoSocial->setMinimumWidth(360);
    Client()->AddRow(S("Empresa"), Linha(Client(), {DBEdit_Empresa, DBEdit_RazaoSocial}));

    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    TabSheet3 = PageControl1->AddSheet(QStringLiteral("TabSheet3"), S("Geral"));
    TabCobranca = PageControl1->AddSheet(QStringLiteral("TabCobranca"), S("Cobrança"));
    TabLiquidacao = PageControl1->AddSheet(QStringLiteral("TabLiquidacao"), S("Liquidação Títulos"));
    TabVencimentos = PageControl1->AddSheet(QStringLiteral("TabVencimentos"), S("Vencimentos"));
    TabInstrucoes = PageControl1->AddSheet(QStringLiteral("TabInstrucoes"), S("Instruções"));
    TabFluxoCaixa = PageControl1->AddSheet(QStringLiteral("TabFluxoCaixa"), S("Fluxo de Caixa"));

    // --- "Geral" ---------------------------------------------------------------------------
    PageControlGeral = new PageControl(TabSheet3, QStringLiteral("PageControlGeral"));
    TabSheet3->AddRow(PageControlGeral);
    TabSheet *receber = PageControlGeral->AddSheet(QStringLiteral("TabTitulosReceber"), S("Títulos a Receber"));
    // A code row binds two columns, the code and its description. No handler is attached here:
    // ligaPesquisas later visits the edits and wires those whose code column has a look-up entry.
    Codigo(receber, S("DBEdit_TipoBaixaJuridico"), S("Jurídico"), S("TIPO_BAIXA_JURIDICO"), S("DESCRICAO_TIPO_BAIXA_JURIDICO"));
    Codigo(receber, S("DBEdit_TipoBaixaMercantil"), S("Perda Mercantil"), S("TIPO_BAIXA_PERDA_MERCANTIL"),
           S("DESCRICAO_TIPO_BAIXA_MERCANTIL"));
    Codigo(receber, S("DBEdit_EspecieDif"), S("Espécie Título Diferença Pagamento"), S("CODIGO_ESPECIE_TITULO_DIF"),
           S("DESC_ESP_TITULO_DIF"));
    Codigo(receber, S("DBEdit_TipoBaixaConversao"), S("Tipo Baixa Conversão"), S("TIPO_BAIXA_COMPLEMENTO_BOLETO"),
           S("DESC_TIPO_BAIXA_COMPLEMENTO"))
        ->setToolTip(S("Tipo de Baixa  utilizado para Boleto Complementar e Substituto."));
    DBCheckBox_EspecieCobranca = Marca(receber, S("DBCheckBox_EspecieCobranca"), S("Espécie Cobrança"), S("CODIGO_ESPECIE_COBRANCA"));
    DBCheckBox_JurosMora = Marca(receber, S("DBCheckBox_JurosMora"), S("Juros Mora"), S("JUROS_MORA"));
    Marca(receber, S("DBCheckBox_NecessitaAgente"), S("Obrigar preenchimento do campo Agente"), S("NECESSITA_AGENTE"));
    Marca(receber, S("DBCheckBox_ObjetoCusto"), S("Obrigatório Objeto de Custo"), S("OBRIGATORIO_OBJETO_CUSTO"));
    Codigo(receber, S("DBEdit_ObjetoCusto"), S("Objeto Custo Orçamento"), S("OBJETO_CUSTO_ORCAMENTO"),
           S("DESC_OBJETO_CUSTO_ORCAMENTO"));
    // Kept in a member because its click switches the auto text field that follows it on and off.
    ckbObrigatorioAprovacaoTituloReceberManual =
        Marca(receber, S("ckbObrigatorioAprovacaoTituloReceberManual"),
              S("Obrigatório Aprovação dos Títulos a Receber Manuais"), S("OBRIG_APROV_RECEBER_MANUAIS"));
    DBEdit_AutoTextoReprova = Codigo(receber, S("DBEdit_AutoTextoReprova"), S("Auto Texto Quando Reprovado"),
                                     S("ID_AUTO_TEXTO_REPROVA"), S("NOME_AUTO_TEXTO_REPROVA"));
    {
        // Species codes one per line: the search button adds one, the other empties the list.
        DBMemo_FiltroEspecie = new DBMemo(receber, S("DBMemo_FiltroEspecie"), nullptr, S("FILTRO_ESPECIE_TITULO"));
        DBMemo_FiltroEspecie->setMaximumHeight(70);
        btnAdicionaEspecieFiltro = new SpeedButton(receber, S("btnAdicionaEspecieFiltro"), S("..."));
        btnLimpaEspecieFiltro = new SpeedButton(receber, S("btnLimpaEspecieFiltro"), S("X"));
        receber->AddRow(S("Espécie Registro Duplicata"),
                        Linha(receber, {DBMemo_FiltroEspecie, btnAdicionaEspecieFiltro, btnLimpaEspecieFiltro}));
    }

    TabSheet *pagar = PageControlGeral->AddSheet(QStringLiteral("TabTitulosPagar"), S("Títulos a Pagar"));
    // Kept in a member because FormShow changes the caption between "Empenho" and "Conta Contábil"
    // according to the chart of accounts setting.
    Label_Empenho = new Label(pagar, QStringLiteral("Label_Empenho"), S("Empenho para Conversão"));
    {
        auto *e = new DBEdit(pagar, QStringLiteral("DBEdit_EmpenhoConversao"), nullptr, QStringLiteral("EMPENHO_CONVERSAO_PAGAR"));
        auto *d = new DBEdit(pagar, QStringLiteral("DBEdit_EmpenhoConversao_Descricao"), nullptr, QStringLiteral("DESCRICAO_EMPENHO"));
        d->SetReadOnly(true);
        pagar->AddRow(Label_Empenho);
        QWidget *linha = Linha(pagar, {e, d});
        Label_Empenho->setBuddy(linha); // the row's caption, above it
        pagar->AddRow(linha);
    }
    Campo(pagar, S("DBEdit_DataOcorrencias"), S("Data Inicio Ocorrências"), S("DATA_INICIO_OCORRENCIA_PAGAR"));
    Codigo(pagar, S("DBEdit_OcorrenciaAdiantamento"), S("Ocorrência para Adiantamento"), S("OCORRENCIA_ADIANTAMENTO"),
           S("DESC_OCORRENCIA_ADIANTAMENTO"));
    Marca(pagar, S("DBCheckBox_AvisoSaldo"), S("Emitir Mensagem de Saldo Adiantamento na Liquidação de Título"),
          S("EMITE_AVISO_SALDO_ADIANTAMENTO"));
    Codigo(pagar, S("DBEdit_EmpresaLocal"), S("Empresa Local Padrão"), S("CODIGO_EMPRESA_LOCAL_TIT_PAGAR"),
           S("RAZAO_EMPRESA_LOCAL"));
    {
        Panel *produtos = Grupo(pagar, S("Produtos Financeiro"));
        Codigo(produtos, S("DBEdit_Indice"), S("Índice"), S("PRODUTO_FINANCEIRO_COD_INDICE"), S("DESC_INDICE_PRODUTO"));
    }

    TabSheet *bancario = PageControlGeral->AddSheet(QStringLiteral("TabBancario"), S("Bancário"));
    // Captions and stored codes go by position: "Vencimento" stores "V" and "Compensação" stores
    // "C".
    bancario->AddRow(new DBRadioGroup(bancario, QStringLiteral("DBRadioGroup_FormaSaldo"),
                                      S("Forma Composição Saldo Sem Cheque Pré"), {S("Vencimento"), S("Compensação")},
                                      nullptr, QStringLiteral("FORMA_SALDO_SEM_CHEQUE_PRE"), {S("V"), S("C")}));
    Marca(bancario, S("DBCheckBox_BloqueiaExtrato"), S("Bloquear alteração nos Extratos Bancários importados"),
          S("BLOQUEAR_ALTERACAO_EXTRATO_IMP"));

    TabSheet *cheques = PageControlGeral->AddSheet(QStringLiteral("TabCheques"), S("Cheques"));
    // CODIGO_ESPECIE is bound a second time on the "Cobrança" page, under another component name.
    // Both edits work on the same field of the row.
    Codigo(cheques, S("DBEdit_EspecieCheque"), S("Espécie Cheque"), S("CODIGO_ESPECIE"), S("DESCRICAO_ESPECIE_CHEQUE"));
    Marca(cheques, S("DBCheckBox_Extenso"), S("Reimprimir Valor no Extenso"), S("IMPRIMIR_VALOR_EXTENSO"));

    TabSheet *factoring = PageControlGeral->AddSheet(QStringLiteral("TabNegociacao"), S("Negociação Desconto Título"));
    Codigo(factoring, S("DBEdit_TipoBaixaDuplicata"), S("Tipo Baixa Padrão"), S("TIPO_BAIXA_DESCONTO_DUPLICATA"),
           S("DESC_TIPO_BAIXA_DUPLICATA"));
    // Only created here. It is opened by reabreFactoring, and its BeforeOpen handler, attached in
    // FormCreate, supplies ID_PARAMETRO at that moment.
    Q_DuplicataFactoring = Consulta(this, S("Q_DuplicataFactoring"), S(ParametroFinanceiroSQL::DuplicataFactoring),
                                    ParametroFinanceiroSQL::Factoring);
    {
        Panel *g = Grupo(factoring, S("Exceções por Factoring"));
        DBGrid_Factoring = new DBGrid(g, QStringLiteral("DBGrid_Factoring"), Q_DuplicataFactoring);
        DBGrid_Factoring->AddColumn(S("CODIGO_FACTORING"), S("Factoring"));
        DBGrid_Factoring->AddColumn(S("NOME_FACTORING"), S("Nome"), 220);
        DBGrid_Factoring->AddColumn(S("TIPO_BAIXA"), S("Tipo Baixa"));
        DBGrid_Factoring->AddColumn(S("DESCRICAO_TIPO_BAIXA"), S("Descrição"), 200);
        DBGrid_Factoring->SetReadOnly(true);
        DBGrid_Factoring->SetEmptyText(S("<Sem dados para exibição>"));
        QWidget *barra = Barra(g);
        btn_ExcecoesFactoring = Botao(barra, S("btn_ExcecoesFactoring"), S("+"), S("Adicionar Exceção Factoring"));
        btn_alterarexcecoesFactoring = Botao(barra, S("btn_alterarexcecoesFactoring"), S("..."), S("Alterar Exceção Factoring"));
        btn_excluirFactoring = Botao(barra, S("btn_excluirFactoring"), S("-"), S("Excluir Exceção Factoring"));
        g->AddRow(DBGrid_Factoring);
    }

    TabSheet *aprovacao = PageControlGeral->AddSheet(QStringLiteral("TabAprovacao"), S("Aprovação Financeira"));
    Campo(aprovacao, S("DBSpinEdit_QtdeAprovacao"), S("Quantidade Aprovação"), S("QTDE_APROVACAO_FINANCEIRA"));
    Marca(aprovacao, S("DBCheckBox_NaoAprovar"), S("Habilitar botão de não aprovação de títulos"), S("HABILITA_NAO_APROVAR"));
    Marca(aprovacao, S("DBCheckBox_AlteraTitulo"), S("Alterar Títulos já vistados ou aprovados"), S("ALTERA_TITULO_PAGAR"));
    Marca(aprovacao, S("DBCheckBox_FechamentoNota"),
          S("Utiliza Aprovação de Títulos a Pagar no Fechamento das Notas de Entrada"), S("APROVA_TITULO_FECHAMENTO_NOTA"));
    Marca(aprovacao, S("DBCheckBox_Hierarquia"),
          S("Permite Aprovação de Títulos, Movimentação Bancária ou Instrução Conforme Hierarquia do Usuário"),
          S("PERMITE_APROVACAO_CRIADOR"));
    Marca(aprovacao, S("DBCheckBox_Vencidos"), S("Permite Aprovação de Títulos Vencidos"), S("APROVA_TITULO_VENCIDO"));

    {
        Panel *clientes = Grupo(TabSheet3, S("Clientes"));
        Campo(clientes, S("DBEdit_MoraDiaria"), S("Percentual Mora Diária"), S("PERCENTUAL_MORA_DIARIA"));
        RadioButton1 = new QRadioButton(S("Desde"), clientes);
        RadioButton1->setObjectName(S("RadioButton1"));
        RadioButton2 = new QRadioButton(S("Anterior à"), clientes);
        RadioButton2->setObjectName(S("RadioButton2"));
        RadioButton3 = new QRadioButton(S("Até"), clientes);
        RadioButton3->setObjectName(S("RadioButton3"));
        RadioButton4 = new QRadioButton(S("Após"), clientes);
        RadioButton4->setObjectName(S("RadioButton4"));
        // Qt makes radio buttons with the same parent exclude one another, which would allow a
        // single choice among the four. The two groups separate them, so the start and the end of
        // the period each have their own choice between a date and a number of days.
        auto *inicio = new QButtonGroup(clientes);
        inicio->addButton(RadioButton1);
        inicio->addButton(RadioButton2);
        auto *fim = new QButtonGroup(clientes);
        fim->addButton(RadioButton3);
        fim->addButton(RadioButton4);
        // Each end of the period has a date column and a days column. The radio button decides
        // which one is in use, and escolheHistorico clears the other.
        DBEdit_DataInicioHistorico = new DBDateEdit(clientes, S("DBEdit_DataInicioHistorico"), nullptr, S("DATA_INICIO_HISTORICO_CLIENTE"));
        DBEdit_DiaInicioHistorico = new DBEdit(clientes, S("DBEdit_DiaInicioHistorico"), nullptr, S("DIA_INICIO_HISTORICO_CLIENTE"));
        DBEdit_DataFimHistorico = new DBDateEdit(clientes, S("DBEdit_DataFimHistorico"), nullptr, S("DATA_FIM_HISTORICO_CLIENTE"));
        DBEdit_DiaFimHistorico = new DBEdit(clientes, S("DBEdit_DiaFimHistorico"), nullptr, S("DIA_FIM_HISTORICO_CLIENTE"));
        clientes->AddRow(S("Período de Consulta do Histórico"),
                         Linha(clientes, {RadioButton1, DBEdit_DataInicioHistorico, RadioButton2, DBEdit_DiaInicioHistorico,
                                          new QLabel(S("dias da data atual."))}));
        clientes->AddRow(QString(), Linha(clientes, {RadioButton3, DBEdit_DataFimHistorico, RadioButton4,
                                                     DBEdit_DiaFimHistorico, new QLabel(S("dias da data atual."))}));
        Marca(clientes, S("DBCheckBox_Cisp"), S("Utiliza CISP"), S("UTILIZA_CISP"));
        Codigo(clientes, S("DBEdit_AutoTextoInadimplencia"), S("Auto Texto Inadimplencia"), S("ID_AUTO_TEXTO_INADIMPLENCIA"),
               S("DESCRICAO_AUTO_TEXTO_INAD"));

        Panel *indicadores = Grupo(TabSheet3, S("Indicadores Econômicos"));
        Marca(indicadores, S("DBCheckBox_IndiceFuturo"), S("Utiliza Índice Futuro"), S("UTILIZA_INDICE_FUTURO"));

        Panel *credito = Grupo(TabSheet3, S("Crédito "));
        DBCheckBox56 = Marca(credito, S("DBCheckBox56"), S("Solicitar motivo de alteração do Limite de Crédito"),
                             S("SOLICITA_MOTIVO_ALT_LIMITE_CRE"));
        DBEdit49 = Campo(credito, S("DBEdit49"), S("Prazo de avaliação do crédito"), S("PRAZO_AVALIACAO_CREDITO"));
        DBEdit49->setMaxLength(4);

        Panel *movimentacao = Grupo(TabSheet3, S("Movimentação"));
        Campo(movimentacao, S("DBEdit_DiasFuturoMovimentacao"), S("Limite dias futuro para Movimentações"),
              S("DIAS_FUTURO_MOVIMENTACAO"));

        Panel *sufixo = Grupo(TabSheet3, S(" Sufixo Parcelas "));
        detSeparadorReceber = Campo(sufixo, S("detSeparadorReceber"), S("Separador"), S("SEPARADOR_SUFIXO_PARCELA"));
        detSeparadorReceber->setMaxLength(2);
        detFormatoReceber = Campo(sufixo, S("detFormatoReceber"), S("Formato"), S("FORMATO_SUFIXO_PARCELA"));
        detFormatoReceber->setMaxLength(3);

        Panel *boaVista = Grupo(TabSheet3, S(" Integração Boa Vista "));
        Campo(boaVista, S("DBEdit_BoaVistaCliente"), S("Código Cliente Boa Vista"), S("BOAVISTA_CLIENTE"));
        Campo(boaVista, S("DBEdit_BoaVistaUsuario"), S("Usuário"), S("BOAVISTA_USUARIO"));
        Campo(boaVista, S("DBEdit_BoaVistaPrefixo"), S("Prefixo"), S("BOAVISTA_PREFIXO"));
    }

    // --- "Cobrança" (its tab is hidden) ----------------------------------------------------
    Codigo(TabCobranca, S("DBEdit_EspecieChequeCobranca"), S("Espécie Cheque"), S("CODIGO_ESPECIE"), S("DESCRICAO_ESPECIE_CHEQUE"));

    // --- "Liquidação Títulos" --------------------------------------------------------------
    {
        Panel *pag = Grupo(TabLiquidacao, S("Contas a Pagar"));
        Codigo(pag, S("DBEdit9"), S("Acréscimo 1"), S("CONTA_PA1"), S("DESCRICAO_PA1"));
        Codigo(pag, S("DBEdit_PA2"), S("Acréscimo 2"), S("CONTA_PA2"), S("DESCRICAO_PA2"));
        Codigo(pag, S("DBEdit_PD1"), S("Desconto 1"), S("CONTA_PD1"), S("DESCRICAO_PD1"));
        Codigo(pag, S("DBEdit_PD2"), S("Desconto 2"), S("CONTA_PD2"), S("DESCRICAO_PD2"));
        // Two passes give four rows: addition 1, discount 1, addition 2 and discount 2. The
        // accounts themselves were placed above, as CONTA_PA1 to CONTA_PD2.
        for (const char *k : {"1", "2"}) {
            marcasLiquidacao(pag, "Acréscimo ", k,
                             {{"ckbPagMulta", "Multa", "PAG_ACRESCIMO%1_MULTA"},
                              {"ckbPagMora", "Juros", "PAG_ACRESCIMO%1_MORA"},
                              {"ckbPagOutros", "Outros Acresc.", "PAG_ACRESCIMO%1_OUTROS"},
                              PermiteModificar,
                              {"ckbPagAcrValor", "Valor", "PAG_ACRESCIMO%1_PERMITE_VALOR"},
                              {"ckbPagAcrConta", "Conta", "PAG_ACRESCIMO%1_PERMITE_CONTA"}});
            marcasLiquidacao(pag, "Desconto ", k,
                             {{"ckbPagDescAte", "Desconto Até", "PAG_DESCONTO%1_DESCONTO_ATE"},
                              {"ckbPagDescDiario", "Desconto Diário", "PAG_DESCONTO%1_DESCONTO_DIARIO"},
                              {"ckbPagAbatimento", "Abatimento", "PAG_DESCONTO%1_ABATIMENTO"},
                              PermiteModificar,
                              {"ckbPagDescValor", "Valor", "PAG_DESCONTO%1_PERMITE_VALOR"},
                              {"ckbPagDescConta", "Conta", "PAG_DESCONTO%1_PERMITE_CONTA"}});
        }
        cbNessecitaAprovacaoWorkFlowPag = Marca(pag, S("cbNessecitaAprovacaoWorkFlowPag"),
                                                S("Necessita aprovação workflow para liquidação por cancelamento"),
                                                S("APROVACAO_LIQ_CANCEL_PAGAR"));
        DBEdit_AutoTextoPagar = Codigo(pag, S("DBEdit_AutoTextoPagar"), S("Auto texto quando reprovado"),
                                       S("ID_AUTO_TEXTO_REPROVA_PAGAR"), S("DESCRICAO_AUTO_TEXTO_PAG"));

        Panel *rec = Grupo(TabLiquidacao, S("Contas a Receber"));
        Codigo(rec, S("DBEdit_RA1"), S("Acréscimo 1"), S("CONTA_RA1"), S("DESCRICAO_RA1"));
        Codigo(rec, S("DBEdit_RA2"), S("Acréscimo 2"), S("CONTA_RA2"), S("DESCRICAO_RA2"));
        Codigo(rec, S("DBEdit_RD1"), S("Desconto 1"), S("CONTA_RD1"), S("DESCRICAO_RD1"));
        Codigo(rec, S("DBEdit_RD2"), S("Desconto 2"), S("CONTA_RD2"), S("DESCRICAO_RD2"));
        Codigo(rec, S("DBEdit_JurosBoleto"), S("Juros Boleto"), S("NUMERO_CONTA_JUROS_BOLETO"), S("DESC_CONTA_JUROS_BOLETO"));
        for (const char *k : {"1", "2"}) {
            marcasLiquidacao(rec, "Acréscimo ", k,
                             {{"ckbRecMulta", "Multa", "REC_ACRESCIMO%1_MULTA"},
                              {"ckbRecMora", "Mora Diária", "REC_ACRESCIMO%1_MORA"},
                              PermiteModificar,
                              {"ckbRecAcrValor", "Valor", "REC_ACRESCIMO%1_PERMITE_VALOR"},
                              {"ckbRecAcrConta", "Conta", "REC_ACRESCIMO%1_PERMITE_CONTA"}});
            // The number does not sit in the same place in every column:
            // REC_DESCONTO%1_DESCONTO_ATE has it inside and REC_ABATE_COMISSAO_DESC%1 at the end.
            // That is why the columns carry a "%1" instead of having the number appended.
            marcasLiquidacao(rec, "Desconto ", k,
                             {{"ckbRecDescAte", "Desconto Até", "REC_DESCONTO%1_DESCONTO_ATE"},
                              {"ckbRecComissao", "Gerar Abatimento Comissão", "REC_ABATE_COMISSAO_DESC%1"},
                              PermiteModificar,
                              {"ckbRecDescValor", "Valor", "REC_DESCONTO%1_PERMITE_VALOR"},
                              {"ckbRecDescConta", "Conta", "REC_DESCONTO%1_PERMITE_CONTA"}});
        }
        cbNessecitaAprovacaoWorkFlowRec = Marca(rec, S("cbNessecitaAprovacaoWorkFlowRec"),
                                                S("Necessita aprovação workflow para liquidação por cancelamento"),
                                                S("APROVACAO_LIQ_CANCEL_RECEBER"));
        DBEdit_AutoTextoReceber = Codigo(rec, S("DBEdit_AutoTextoReceber"), S("Auto texto quando reprovado"),
                                         S("ID_AUTO_TEXTO_REPROVA_RECEBER"), S("DESCRICAO_AUTO_TEXTO_REC"));

        Panel *outros = Grupo(TabLiquidacao, QString());
        Campo(outros, S("DBEdit_LimiteCobranca"), S("Valor Limite Cobrança Tarifa"), S("VALOR_LIMITE_COBRANCA"));
        Marca(outros, S("DBCheckBox_Agrupar"), S("Agrupar Fornecedores no Mesmo Documento"), S("AGRUPAR_FORNECEDOR_LIQUIDACAO"));
        Marca(outros, S("DBCheckBox_VariosCheques"), S("Liquidação com Vários Cheques"), S("LIQUIDA_VARIOS_CHEQUES"));
        Marca(outros, S("DBCheckBox_Liberacao"), S("Utilizar Controle para Liberação de Pagamentos"), S("UTILIZA_LIBERACAO_PAGAMENTO"));
        Marca(outros, S("DBCheckBox_Bloquear"), S("Bloquear Pagamento c/ Valor acima do Valor Atualizado"),
              S("BLOQUEA_PAGAMENTO_VALOR_MAIOR"));
        Marca(outros, S("DBCheckBox_Antecipado"), S("Permite Pagamento Antecipado"), S("PERMITE_PAGAMENTO_ANTECIPADO"));
        Marca(outros, S("DBCheckBox_EmpresaLocal"), S("Selecionar Empresa Local conforme Conta Corrente Selecionada"),
              S("UTILIZA_EMPRESA_LOCAL_CC"));

        PageControlLiquidacao = new PageControl(TabLiquidacao, QStringLiteral("PageControlLiquidacao"));
        TabLiquidacao->AddRow(PageControlLiquidacao);
        TabSheet *especies = PageControlLiquidacao->AddSheet(S("TabEspecies"), S("Espécies de Título"));
        Codigo(especies, S("DBEdit_EspecieConversao"), S("Espécie Título Conversão"), S("CODIGO_ESPECIE_CONVERSAO"),
               S("DESCRICAO_ESPECIE_CONVERSAO"));
        Codigo(especies, S("DBEdit_EspeciePromissoria"), S("Espécie Título Nota Promissória"), S("CODIGO_ESPECIE_PROMISSORIA"),
               S("DESCRICAO_ESPECIE_PROMISSORIA"));
        Codigo(especies, S("DBEdit_HistoricoTroco"), S("Histórico Troco Cheque"), S("CODIGO_HISTORICO_TROCO_CHEQUE"),
               S("DESCR_HISTORICO_TROCO_CHEQUE"));
        TabSheet *credito = PageControlLiquidacao->AddSheet(S("TabCredito"), S("Identificação Crédito"));
        credito->AddRow(new DBRadioGroup(credito, S("DBRadioGroup_DataCI"), S("Data da Liquidação Crédito Indefinido"),
                                         {S("Entrada do Crédito"), S("Identificação do Crédito")}, nullptr,
                                         S("DATA_IDENTIFICACAO_CI"), {S("E"), S("I")}));
        TabSheet *acordos = PageControlLiquidacao->AddSheet(S("TabAcordos"), S("Acordos Comerciais"));
        PageControlAcordos = new PageControl(acordos, QStringLiteral("PageControlAcordos"));
        acordos->AddRow(PageControlAcordos);
        // One pass for each side of a trade agreement. The empty suffix marks the receivable side,
        // and "_AC_PAGAR" is added to sheet and component names on the payable side so that they
        // stay distinct.
        const std::pair<const char *, const char *> lados[] = {{"Título a Receber", ""}, {"Título a Pagar", "_AC_PAGAR"}};
        for (const auto &[titulo, sufixo] : lados) {
            TabSheet *t = PageControlAcordos->AddSheet(S("TabAcordo") + QString::fromLatin1(sufixo), S(titulo));
            // True for the empty suffix. The columns are chosen one by one instead of being
            // composed, since their names do not follow one pattern: CODIGO_TIPO_BAIXA_ACORDO
            // stands against CODIGO_TIPO_BAIXA_AC_PAGAR.
            const bool receber = !*sufixo;
            Codigo(t, S("DBEdit_TipoBaixaAcordo") + S(sufixo), S("Tipo de Baixa"),
                   receber ? S("CODIGO_TIPO_BAIXA_ACORDO") : S("CODIGO_TIPO_BAIXA_AC_PAGAR"),
                   receber ? S("DESC_TIPO_BAIXA_ACORDO") : S("DESC_TIPO_BAIXA_AC_PAGAR"));
            Codigo(t, S("DBEdit_HistoricoAcordo") + S(sufixo), S("Histórico Bancário"),
                   receber ? S("HISTORICO_BANCARIO_ACORDO") : S("HISTORICO_BANCARIO_AC_PAGAR"),
                   receber ? S("DESC_HISTORICO_ACORDO") : S("DESC_HISTORICO_AC_PAGAR"));
            // These two names must not change: ligaPesquisas recognises the current account fields
            // by them, and the account look-up tells receivable from payable by comparing with
            // "edtContaCorrente".
            Codigo(t, receber ? S("edtContaCorrente") : S("edtContaCorrenteAcPagar"), S("Conta Corrente"),
                   receber ? S("NUMERO_CONTA_ACORDO") : S("NUMERO_CONTA_AC_PAGAR"),
                   receber ? S("NOME_CONTA_ACORDO") : S("NOME_CONTA_AC_PAGAR"));
            Campo(t, S("DBEdit_Tolerancia") + S(sufixo), S("Tolerância"),
                  receber ? S("TOLERANCIA_ACORDO") : S("TOLERANCIA_AC_PAGAR"));
        }

        Panel *retirada = Grupo(TabLiquidacao, QString());
        chkRetirada = Marca(retirada, S("chkRetirada"), S("Gerar instrução de retirada do banco automaticamente"),
                            S("GERAR_INSTRUCAO_BAIXA_BANCO"));
        // Kept in a member because chkRetiradaClick makes it writable or read-only together with
        // the check box.
        DBEdit_InstrucaoRetirada = Codigo(retirada, S("DBEdit_InstrucaoRetirada"), S("Código Instrução"),
                                          S("CODIGO_INSTRUCAO_BAIXA_BANCO"), S("INSTRUCAO_COBRANCA_DESCRICAO"));
        Marca(retirada, S("DBCheckBox_Compensacao"), S("Utiliza Compensação Financeira (Encontro de Contas)"),
              S("UTILIZA_COMPENSACAO_FINANCEIRA"));
    }

    // --- "Vencimentos" --------------------------------------------------------------------
    {
        Panel *futuro = Grupo(TabVencimentos, S("Pagar/Receber"));
        Campo(futuro, S("DBEdit_FuturoPagar"), S("Vencimento Original Número Dias Futuro Pagar"), S("DIAS_VENCIMENTO_FUTURO_PAGAR"));
        Campo(futuro, S("DBEdit_FuturoReceber"), S("Vencimento Original Número Dias Futuro Receber"),
              S("DIAS_VENCIMENTO_FUTURO_RECEBER"));
        Panel *comissao = Grupo(TabVencimentos, S("Comissão"));
        Campo(comissao, S("DBEdit_ComissaoALiberar"), S("Dia Previsto Para Comissões A Liberar"), S("VENCIMENTO_COMISSAO_A_LIBERAR"));
        Campo(comissao, S("DBEdit_ComissaoLiberada"), S("Dia Previsto Para Comissões Liberadas"), S("VENCIMENTO_COMISSAO_LIBERADA"));
        Marca(comissao, S("DBCheckBox_ConsideraDesconto"), S("Considera Desconto do Título"), S("CONSIDERA_DESCONTO_TITULO"));

        Panel *pagar = Grupo(TabVencimentos, S("Pagar"));
        Campo(pagar, S("DBEdit_DiasMinimos"), S("Dias Mínimos para Vencimento"), S("DIAS_MINIMO_VENCIMENTO"));
        Marca(pagar, S("DBCheckBox_Prorrogacao"), S("Permite prorrogação de vencimento na conversão de título a pagar"),
              S("PRORROGACAO_VENCIMENTO_PAGAR"));
        Marca(pagar, S("DBCheckBox_Concatena"), S("Incluir Descrição do Item nas Observações do Título Pagar"),
              S("CONCATENA_DESC_ITENS_OBS_TIT"));
        // Opened by abreFilhos for the current row. The grid on it is read-only, as its lines are
        // edited in a window of their own.
        Q_Parametros_Empenho = Consulta(this, S("Q_Parametros_Empenho"), S(ParametroFinanceiroSQL::ParametrosEmpenho),
                                        ParametroFinanceiroSQL::Empenho);
        DBGrid1 = new DBGrid(pagar, QStringLiteral("DBGrid1"), Q_Parametros_Empenho);
        DBGrid1->AddColumn(S("CODIGO_EMPENHO"), S("Código"));
        DBGrid1->AddColumn(S("DESCRICAO_EMPENHO"), S("Empenho"), 220);
        DBGrid1->AddColumn(S("DIAS_MINIMO_VENCIMENTO"), S("Dias Min. Vencimento"));
        DBGrid1->SetReadOnly(true);
        QWidget *barra = Barra(pagar);
        SpeedButton15 = Botao(barra, S("SpeedButton15"), S("Adiciona"));
        SpeedButton16 = Botao(barra, S("SpeedButton16"), S("Altera"));
        SpeeButton17 = Botao(barra, S("SpeeButton17"), S("Exclui"));
        pagar->AddRow(DBGrid1);
        MenuDaGrade(this, PopupMenu2, DBGrid1);

        ckbUtilizaControleVencimentoDiasFixos = Marca(pagar, S("ckbUtilizaControleVencimentoDiasFixos"),
                                                      S("Utiliza controle de Vencimento em dias Fixos"),
                                                      S("UTILIZA_CTRL_VECTO_DIAS_FIXOS"));
        DBEdit_OcorrenciaDiasFixos = Codigo(pagar, S("DBEdit_OcorrenciaDiasFixos"), S("Ocorrência Pagar"),
                                            S("OCORRENCIA_PAGAR_DIAS_FIXOS"), S("DESC_OCORRENCIA_DIAS_FIXOS"));
        DBEdit_OcorrenciaDiasFixos->setToolTip(S("Ocorrência que será utilizada para prorrogação do vencimento"));
        Q_DiaVectoFixo = Consulta(this, S("Q_DiaVectoFixo"), S(ParametroFinanceiroSQL::DiasVectoFixo),
                                  ParametroFinanceiroSQL::Dias);
        // Unlike the other child grids on this page, this one is not set read-only here: the days
        // are typed straight into it. habilitaControleVencimentoDiasFixos blocks typing when the
        // control is off.
        gridDiasVectoFixo = new DBGrid(pagar, QStringLiteral("gridDiasVectoFixo"), Q_DiaVectoFixo);
        gridDiasVectoFixo->AddColumn(S("DIA_VECTO"), S("Dias Fixos Vencimento"), 140);
        QWidget *barraDias = Barra(pagar);
        btnInserirDiaVencimento = Botao(barraDias, S("btnInserirDiaVencimento"), S("Adiciona"));
        btnExcluirDiaVencimento = Botao(barraDias, S("btnExcluirDiaVencimento"), S("Exclui"));
        pagar->AddRow(gridDiasVectoFixo);
        PopupMenuDias = new PopupMenu(this, S("PopupMenuDias"));
        AdicionaDia = PopupMenuDias->Add(S("AdicionaDia"), S("Adiciona"), QKeySequence(Qt::Key_Insert));
        ModificaDia = PopupMenuDias->Add(S("ModificaDia"), S("Modifica"), QKeySequence(Qt::Key_Return));
        ModificaDia->SetVisible(false); // Enter edits the day in the grid
        ExcluiDia = PopupMenuDias->Add(S("ExcluiDia"), S("Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        MenuDaGrade(this, PopupMenuDias, gridDiasVectoFixo);

        Qr_UsuariosAutorizaVencimento =
            Consulta(this, S("Qr_UsuariosAutorizaVencimento"), S(ParametroFinanceiroSQL::UsuariosAutorizaVencimento),
                     ParametroFinanceiroSQL::Usuarios);
        Panel *usuarios = Grupo(pagar, S("Usuários que Autorizam Vencimento menor que o permitido"));
        DBGrd_UsuariosAutorizaVencimento = new DBGrid(usuarios, QStringLiteral("DBGrd_UsuariosAutorizaVencimento"),
                                                      Qr_UsuariosAutorizaVencimento);
        DBGrd_UsuariosAutorizaVencimento->AddColumn(S("USUARIO"), S("Usuário"), 200);
        DBGrd_UsuariosAutorizaVencimento->SetReadOnly(true);
        QWidget *barraUsuarios = Barra(usuarios);
        SpBInserirUsuarioVencimento = Botao(barraUsuarios, S("SpBInserirUsuarioVencimento"), S("Adiciona"));
        btnExcluiUsuarioRecep = Botao(barraUsuarios, S("btnExcluiUsuarioRecep"), S("Exclui"));
        usuarios->AddRow(DBGrd_UsuariosAutorizaVencimento);
    }

    // --- "Instruções" ---------------------------------------------------------------------
    {
        // Each entry holds a caption and two column names joined by a bar, the code first and the
        // description second.
        const std::pair<const char *, const char *> instrucoes[] = {
            {"Instrução Cobrança", "CODIGO_INSTRUCAO_COBRANCA|INSTRUCAO_COBRANCA"},
            {"Instrução parcial s/envio para o Banco", "CODIGO_INSTRUCAO_PARCIAL|INSTRUCAO_PARCIAL"},
            {"Instrução integral s/envio para o Banco", "CODIGO_INSTRUCAO_INTEGRAL|INSTRUCAO_INTEGRAL"},
            {"Instrução parcial c/envio para o Banco", "INSTRUCAO_PARCIAL_DEPOSITO|DESCRICAO_PARCIAL_DEPOSITO"},
            {"Instrução integral c/envio para o banco", "INSTRUCAO_INTEGRAL_DEPOSITO|DESCRICAO_INTEGRAL_DEPOSITO"},
            {"Instrução de Bonificação", "BONIFICACAO|DESCRICAO_BONIFICACAO"},
            {"Instrução de Quebra de Peso e Classificação s/ envio para o Banco", "CLASSIFICACAO_SEM_ENVIO|DESCRICAO_CLASSIF_SEM_ENVIO"},
            {"Instrução de Quebra de Peso e Classificação c/ envio para o Banco", "CLASSIFICACAO_COM_ENVIO|DESCRICAO_CLASSIF_COM_ENVIO"},
            {"Instrução com Abatimento Outra Venda s/ Envio ao Banco", "DEVOLUCAO_OUTRA_VENDA_S_ENVIO|DESC_DEV_OUTRA_VENDA_SEM_ENVIO"},
            {"Instrução com Abatimento Outra Venda c/ Envio ao Banco", "DEVOLUCAO_OUTRA_VENDA_C_ENVIO|DESC_DEV_OUTRA_VENDA_COM_ENVIO"},
        };
        for (const auto &[rotulo, colunas] : instrucoes) {
            // "CODIGO_INSTRUCAO_PARCIAL|INSTRUCAO_PARCIAL" splits into code column c[0] and
            // description column c[1], and the edit is named DBEdit_CODIGO_INSTRUCAO_PARCIAL. An
            // entry without the bar would leave c[1] out of range.
            const QStringList c = S(colunas).split(QLatin1Char('|'));
            Codigo(TabInstrucoes, S("DBEdit_") + c[0], S(rotulo), c[0], c[1]);
        }
        Codigo(TabInstrucoes, S("DBEdit_BaixaDevIntegral"), S("Código Baixa Devolução Integral"), S("CODIGO_BAIXA_DEV_INTEGRAL"),
               S("DESCRICAO_BAIXA_DEV_INTEGRAL"));
        Panel *pdv = Grupo(TabInstrucoes, S("Convênio PDV"));
        // This box and the two instruction fields after it form one switch, handled by
        // habilitaInstrucaoPDV.
        ckbAlterarVencimentoTituloPDV = Marca(pdv, S("ckbAlterarVencimentoTituloPDV"),
                                              S("Alterar o Vencimento do Título ao Desativar o conveniado"),
                                              S("CONV_ALTERA_VENCIMENTODESATIVA"));
        DBEdit_InstrucaoVencimento = Codigo(pdv, S("DBEdit_InstrucaoVencimento"), S("Instrução de Alteração do Vencimento"),
                                            S("CONV_COD_INSTRUCAO_VENCIMENTO"), S("DESC_INST_PDV_VENCIMENTO"));
        DBEdit_InstrucaoVctoOriginal = Codigo(pdv, S("DBEdit_InstrucaoVctoOriginal"),
                                              S("Instrução de Alteração do Vencimento Original"),
                                              S("CONV_COD_INSTRUCAO_VCTORIGINAL"), S("DESC_INST_PDV_VCTO_ORIGINAL"));
    }

    // --- "Fluxo de Caixa" -----------------------------------------------------------------
    {
        Marca(TabFluxoCaixa, S("DBCheckBox_SaldoManual"), S("Saldo Manual"), S("SALDO_MANUAL_FLUXO"));
        Marca(TabFluxoCaixa, S("DBCheckBox_TituloPendente"), S("Incluir Titulos a Pagar Pendentes de Visto/Aprovação"),
              S("INCLUIR_TITULO_PENDENTE_FLUXO"));
        // General periods and entity exceptions are two separate queries, but they share the
        // column names that the closing window edits. That is what lets one window serve both.
        Q_FechamentoFreteComissao = Consulta(this, S("Q_FechamentoFreteComissao"),
                                             ParametroFinanceiroSQL::FechamentoFreteComissao(),
                                             ParametroFinanceiroSQL::Fechamento);
        Q_ExcecaoFechamento = Consulta(this, S("Q_ExcecaoFechamento"), ParametroFinanceiroSQL::ExcecaoFechamento(),
                                       ParametroFinanceiroSQL::Excecao);
        Panel *gerais = Grupo(TabFluxoCaixa, S("Fechamento Fretes e Comissões"));
        DBGrid_Fechamento = new DBGrid(gerais, QStringLiteral("DBGrid_Fechamento"), Q_FechamentoFreteComissao);
        DBGrid_Fechamento->AddColumn(S("DESCRICAO_TIPO"), S("Tipo"), 130);
        DBGrid_Fechamento->AddColumn(S("PERIODO_FECHAMENTO"), S("Período Fechamento"), 160);
        DBGrid_Fechamento->AddColumn(S("DATA_EXIBIR_FLUXO"), S("Dia Exibição Fluxo Caixa"), 180);
        DBGrid_Fechamento->SetReadOnly(true);
        QWidget *barra = Barra(gerais);
        b_addFreteCom = Botao(barra, S("b_addFreteCom"), S("Adiciona"));
        b_modFreteCom = Botao(barra, S("b_modFreteCom"), S("Altera"));
        b_excFreteCom = Botao(barra, S("b_excFreteCom"), S("Exclui"));
        gerais->AddRow(DBGrid_Fechamento);
        PopupMenuFechamento = new PopupMenu(this, S("PopupMenuFechamento"));
        Adiciona2 = PopupMenuFechamento->Add(S("Adiciona2"), S("Adiciona"), QKeySequence(Qt::Key_Insert));
        Modifica2 = PopupMenuFechamento->Add(S("Modifica2"), S("Modifica"), QKeySequence(Qt::Key_Return));
        Exclui2 = PopupMenuFechamento->Add(S("Exclui2"), S("Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        MenuDaGrade(this, PopupMenuFechamento, DBGrid_Fechamento);

        Panel *excecoes = Grupo(TabFluxoCaixa, S("Exceção por Entidade"));
        DBGrid2 = new DBGrid(excecoes, QStringLiteral("DBGrid2"), Q_ExcecaoFechamento);
        // The tick that marks the lines for "Copiar Exceção"; copiarExcecao copies the rows where
        // it equals 1.
        DBGrid2->AddColumn(S("SELECIONADO"), S("..."), 30);
        DBGrid2->AddColumn(S("CODIGO_ENTIDADE"), S("Código"));
        DBGrid2->AddColumn(S("NOME"), S("Entidade"), 200);
        DBGrid2->AddColumn(S("DESCRICAO_TIPO"), S("Tipo"), 110);
        DBGrid2->AddColumn(S("PERIODO_FECHAMENTO"), S("Período Fechamento"), 150);
        DBGrid2->AddColumn(S("DATA_EXIBIR_FLUXO"), S("Dia Exibição Fluxo Caixa"), 160);
        // Only the tick box is edited in the grid.
        for (DBGridColumn *c : DBGrid2->Columns())
            c->ReadOnly = c->FieldName != QLatin1String("SELECIONADO");
        QWidget *barraExcecao = Barra(excecoes);
        btnAdicionarExcecao = Botao(barraExcecao, S("btnAdicionarExcecao"), S("Adiciona"));
        btnAlterarExcecao = Botao(barraExcecao, S("btnAlterarExcecao"), S("Altera"));
        btnExcluirExcecao = Botao(barraExcecao, S("btnExcluirExcecao"), S("Exclui"));
        btnCopiar = Botao(barraExcecao, S("btnCopiar"), S("Copiar Exceção"));
        excecoes->AddRow(DBGrid2);

        Panel *web = Grupo(TabFluxoCaixa, S("Web Service"));
        Campo(web, S("DBEdit_IpWebService"), S("IP"), S("IP_WEBSERVICE_FLUXO_CAIXA"));
        Campo(web, S("DBEdit_PortaWebService"), S("Porta"), S("PORTA_WEBSERVICE_FLUXO_CAIXA"));
        Campo(web, S("DBEdit_UsuarioWebService"), S("Usuário"), S("USUARIO_WEBSERVICE_FLUXO_CAIXA"));
        // A plain Edit, not bound to any column, so the stored password is never loaded into it.
        // What is typed here is written separately in OnCommit.
        edtSenhaWebService = new Edit(web, S("edtSenhaWebService"));
        edtSenhaWebService->SetPasswordChar(QLatin1Char('*'));
        web->AddRow(S("Senha"), edtSenhaWebService);
    }

    FirstTabField = DBEdit_Empresa;
    resize(900, 680);
}

// --- Behaviour ---------------------------------------------------------------------------------

TF_ParametroFinanceiroDetalhe::TF_ParametroFinanceiroDetalhe(QWidget *Owner) : TCF_ParametroFinanceiroDetalhe(Owner)
{
    // Coming back to the first page applies the history radio buttons again, so that the enabled
    // fields match the choice.
    PageControl1->OnChange = [this](QObject *s) {
        if (PageControl1->ActivePage() == TabSheet3)
            TabSheet3Show(s);
    };
    // Qt emits clicked for a user's click but not for setChecked, so the choice made in FormShow
    // does not run these handlers. As direct Qt connections they go through
    // Application::RunHandler, unlike the OnClick members below.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { Application::RunHandler(this, [this] { RadioButton1Click(this); }); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { Application::RunHandler(this, [this] { RadioButton2Click(this); }); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { Application::RunHandler(this, [this] { RadioButton3Click(this); }); });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] { Application::RunHandler(this, [this] { RadioButton4Click(this); }); });
    ckbAlterarVencimentoTituloPDV->OnClick = [this](QObject *s) { ckbAlterarVencimentoTituloPDVClick(s); };
    ckbObrigatorioAprovacaoTituloReceberManual->OnClick = [this](QObject *s) { ckbObrigatorioAprovacaoTituloReceberManualClick(s); };
    DBCheckBox56->OnClick = [this](QObject *s) { DBCheckBox56Click(s); };
    chkRetirada->OnClick = [this](QObject *s) { chkRetiradaClick(s); };
    ckbUtilizaControleVencimentoDiasFixos->OnClick = [this](QObject *s) { ckbUtilizaControleVencimentoDiasFixosPropertiesChange(s); };
    // These two boxes pass their own state to the same methods that FormShow calls with the stored
    // value, so opening the window and clicking lead to the same result.
    cbNessecitaAprovacaoWorkFlowPag->OnClick = [this](QObject *) { habilitaAutoTextoPagar(cbNessecitaAprovacaoWorkFlowPag->Checked()); };
    cbNessecitaAprovacaoWorkFlowRec->OnClick = [this](QObject *) { habilitaAutoTextoReceber(cbNessecitaAprovacaoWorkFlowRec->Checked()); };

    btnAdicionaEspecieFiltro->OnClick = [this](QObject *) {
        // Result column, search field and operator are all 1: the code is returned and searched by
        // its beginning.
        const Variant codigo = PesquisaParametro(
            QStringLiteral("SELECT CODIGO_ESPECIE \"Código\", DESCRICAO \" Descrição\" FROM KAVRO_FIN.ESPECIE_TITULO"), 1, 1, 1);
        if (codigo.isNull())
            return;
        // The button can be pressed while the row is only being browsed, and a field can be
        // written only in edit or insert.
        if (MainTable->State() == DataSetState::Browse)
            MainTable->Edit();
        Field &filtro = MainTable->FieldByName(QStringLiteral("FILTRO_ESPECIE_TITULO"));
        const QString atual = filtro.AsString();
        // Adds the code on a new line, or alone when the list is empty: "10" followed by a choice
        // of "20" gives "10", a line break and "20". A code already in the list is added again.
        filtro.SetAsString(atual.isEmpty() ? codigo.toString() : atual + QLatin1Char('\n') + codigo.toString());
    };
    btnLimpaEspecieFiltro->OnClick = [this](QObject *) {
        if (MainTable->State() == DataSetState::Browse)
            MainTable->Edit();
        MainTable->FieldByName(QStringLiteral("FILTRO_ESPECIE_TITULO")).Clear();
    };
    SpeedButton15->OnClick = [this](QObject *s) { SpeedButton15Click(s); };
    SpeedButton16->OnClick = [this](QObject *s) { SpeedButton16Click(s); };
    SpeeButton17->OnClick = [this](QObject *s) { SpeeButton17Click(s); };
    DBGrid1->OnDblClick = [this](QObject *s) { SpeedButton16Click(s); };
    DBGrid1->OnTitleClick = [this](DBGridColumn *c) { CliqueTitulo(c); };
    // The menu entries run the same handlers as the buttons, so both ways pass through the same
    // checks.
    Adiciona1->OnClick = [this](QObject *s) { SpeedButton15Click(s); };
    Modifica1->OnClick = [this](QObject *s) { SpeedButton16Click(s); };
    Exclui1->OnClick = [this](QObject *s) { SpeeButton17Click(s); };
    AdicionaDia->OnClick = [this](QObject *s) { btnInserirDiaVencimentoClick(s); };
    ExcluiDia->OnClick = [this](QObject *s) { btnExcluirDiaVencimentoClick(s); };
    // These entries go through the button instead of calling its action, which makes them respect
    // the button's enabled state.
    Adiciona2->OnClick = [this](QObject *s) { Adiciona2Click(s); };
    Modifica2->OnClick = [this](QObject *s) { Modifica2Click(s); };
    Exclui2->OnClick = [this](QObject *s) { Exclui2Click(s); };
    btnInserirDiaVencimento->OnClick = [this](QObject *s) { btnInserirDiaVencimentoClick(s); };
    btnExcluirDiaVencimento->OnClick = [this](QObject *s) { btnExcluirDiaVencimentoClick(s); };
    SpBInserirUsuarioVencimento->OnClick = [this](QObject *s) { SpBInserirUsuarioVencimentoClick(s); };
    btnExcluiUsuarioRecep->OnClick = [this](QObject *s) { btnExcluiUsuarioRecepClick(s); };
    b_addFreteCom->OnClick = [this](QObject *s) { b_addFreteComClick(s); };
    b_modFreteCom->OnClick = [this](QObject *s) { b_modFreteComClick(s); };
    b_excFreteCom->OnClick = [this](QObject *s) { b_excFreteComClick(s); };
    DBGrid_Fechamento->OnDblClick = [this](QObject *s) { b_modFreteComClick(s); };
    btnAdicionarExcecao->OnClick = [this](QObject *s) { btnAdicionarExcecaoClick(s); };
    btnAlterarExcecao->OnClick = [this](QObject *s) { btnAlterarExcecaoClick(s); };
    btnExcluirExcecao->OnClick = [this](QObject *s) { btnExcluirExcecaoClick(s); };
    btnCopiar->OnClick = [this](QObject *s) { btnCopiarClick(s); };
    DBGrid2->OnDblClick = [this](QObject *s) { btnAlterarExcecaoClick(s); };
    btn_ExcecoesFactoring->OnClick = [this](QObject *s) { btn_ExcecoesFactoringClick(s); };
    btn_alterarexcecoesFactoring->OnClick = [this](QObject *s) { btn_alterarexcecoesFactoringClick(s); };
    btn_excluirFactoring->OnClick = [this](QObject *s) { btn_excluirFactoringClick(s); };

    // Key filters: digits only for the credit term and the suffix format; no
    // digit nor capital letter in the separator.
    DBEdit49->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), DBEdit49));
    detFormatoReceber->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), detFormatoReceber));
    detSeparadorReceber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^0-9A-Z]{0,2}")), detSeparadorReceber));

    // Comes last because it searches the finished window for its edits and replaces their exit and
    // button handlers.
    ligaPesquisas();
}

// Prepares what lasts as long as the window: the three child windows, the save and cancel hooks
// and the events of the child queries. Nothing is opened here; the lists depend on the current row
// and wait for FormShow.
void TF_ParametroFinanceiroDetalhe::FormCreate(QObject *Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    F_ParametroFinanceiroDetalheEmpenho = Form::CreateForm<TF_ParametroFinanceiroDetalheEmpenho>(this);
    F_ParametroFechamentoFreteComissao = Form::CreateForm<TF_ParametroFechamentoFreteComissao>(this);
    F_ParametroDuplicataFactoring = Form::CreateForm<TF_ParametroDuplicataFactoring>(this);
    // The closing window edits this window's own queries, so its changes appear in these grids.
    // Both pointers must be set before habilitaExcecao binds the controls to them.
    F_ParametroFechamentoFreteComissao->Gerais = Q_FechamentoFreteComissao;
    F_ParametroFechamentoFreteComissao->Excecoes = Q_ExcecaoFechamento;
    F_ParametroFechamentoFreteComissao->habilitaExcecao(false);

    // Inside the save's transaction, after the row itself: the authorising
    // users added while the row was new, and a newly typed password.
    OnCommit = [this](int Operacao) {
        // Only operation 0 writes the pending child data. btnExcluirDiaVencimentoClick calls this
        // hook with 1, which therefore does nothing here.
        if (Operacao != 0)
            return;
        if (Qr_UsuariosAutorizaVencimento->Active() && Qr_UsuariosAutorizaVencimento->UpdatesPending())
            Qr_UsuariosAutorizaVencimento->ApplyUpdates();
        // Also posts a day still being typed and corrects the company of the pending days before
        // writing them.
        GravaDiasPendentes();
        // An empty edit means the password was not touched, so the stored one is kept. A typed one
        // goes to the row by ID_PARAMETRO, as a parameter of the statement.
        if (!edtSenhaWebService->Text().isEmpty()) {
            Query q(QStringLiteral("Data_Base"));
            q.SQL.SetText(QString::fromUtf8(ParametroFinanceiroSQL::GravaSenhaWebService));
            q.ParamByName(QStringLiteral("SENHA")).SetAsString(edtSenhaWebService->Text());
            q.ParamByName(QStringLiteral("ID_PARAMETRO")).SetValue(MainTable->FieldByName(QStringLiteral("ID_PARAMETRO")).Value());
            q.ExecSQL();
        }
    };
    // Drops what the child lists still hold in their caches. Without this, users or days added to
    // an abandoned new row would stay pending in the queries.
    OnCancel = [this] {
        if (Qr_UsuariosAutorizaVencimento->Active())
            Qr_UsuariosAutorizaVencimento->CancelUpdates();
        if (Q_DiaVectoFixo->Active()) {
            // A day still being typed is not in the cache yet, so its edit is cancelled before the
            // cached changes are dropped.
            if (Q_DiaVectoFixo->State() != DataSetState::Browse)
                Q_DiaVectoFixo->Cancel();
            Q_DiaVectoFixo->CancelUpdates();
        }
    };

    // Child lines: keys, parents and checks.
    Q_Parametros_Empenho->AfterInsert += [this](DataSet &q) {
        // A new line gets its own key from the sequence and the parent's ID_PARAMETRO, so the
        // child window does not have to fill either.
        q.FieldByName(QStringLiteral("ID_PARAMETROS_EMPENHO")).SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_PARAMETROS_EMPENHO")));
        q.FieldByName(QStringLiteral("ID_PARAMETRO")).SetValue(MainTable->FieldByName(QStringLiteral("ID_PARAMETRO")).Value());
    };
    Q_Parametros_Empenho->BeforeOpen += [this](DataSet &) {
        // Setting the parameter at each opening means that closing and opening the query is enough
        // to follow the current row.
        Q_Parametros_Empenho->ParamByName(QStringLiteral("ID_PARAMETRO")).SetValue(MainTable->FieldByName(QStringLiteral("ID_PARAMETRO")).Value());
    };
    Q_Parametros_Empenho->BeforePost += [this](DataSet &q) {
        // The check reads the company from the parent row and the chart of accounts setting loaded
        // in FormShow. A refusal is shown and stops the post.
        gravaComRecusa([&] { ValidaEmpenho(q, MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value(), plano_contas_unificado == 1); });
    };
    Q_DiaVectoFixo->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_PARAMETROS_DIAS_FIXOS_VECTO"))
            .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_PARAMETROS_DIAS_FIXOS_VECTO")));
        // The fixed days belong to the company, not to ID_PARAMETRO. On a new row the company may
        // still be blank or change later, which GravaDiasPendentes settles before writing.
        q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    };
    Q_DiaVectoFixo->BeforePost += [this](DataSet &q) { gravaComRecusa([&] { ValidaDiaVencimento(q); }); };
    // A day of a company whose parameters exist is written at once; a new
    // company's days wait for its row and are written with it (OnCommit),
    // so answering "Não" to saving the new record leaves none behind.
    Q_DiaVectoFixo->AfterPost += [this](DataSet &) {
        if (MainTable->State() == DataSetState::Insert)
            return;
        // ApplyUpdates sends the day to the database and CommitUpdates then clears it from the
        // cache, so a later cancel has nothing left to undo.
        Q_DiaVectoFixo->ApplyUpdates();
        Q_DiaVectoFixo->CommitUpdates();
    };
    Qr_UsuariosAutorizaVencimento->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_USUARIOS_AUTORIZA_VECTO"))
            .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_USUARIOS_AUTORIZA_VECTO")));
        q.FieldByName(QStringLiteral("ID_PARAMETRO")).SetValue(MainTable->FieldByName(QStringLiteral("ID_PARAMETRO")).Value());
    };
    // Delete is offered only when the list has a row. This is evaluated at opening, one reason for
    // the user handlers to reopen the list after a stored change.
    Qr_UsuariosAutorizaVencimento->AfterOpen += [this](DataSet &q) { btnExcluiUsuarioRecep->setEnabled(!q.IsEmpty()); };
    // Shared by the general periods and the exceptions, which take their keys from the same
    // sequence. "FC" is the first option of the type group, so a new line starts with a valid
    // type.
    auto novaLinhaFechamento = [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_FECHAMENTO_COMISSAO_FRETE"))
            .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_FECHAMENTO_COMISSAO_FRETE")));
        q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
        q.FieldByName(QStringLiteral("TIPO")).SetAsString(QStringLiteral("FC"));
    };
    Q_FechamentoFreteComissao->AfterInsert += novaLinhaFechamento;
    // The common lambda is captured by value because this handler outlives FormCreate. A new
    // exception starts unticked, so it is not copied by accident.
    Q_ExcecaoFechamento->AfterInsert += [novaLinhaFechamento](DataSet &q) {
        novaLinhaFechamento(q);
        q.FieldByName(QStringLiteral("SELECIONADO")).SetAsInteger(0);
    };
    // The flag tells the same rule which list it is checking: false for a general period, true for
    // an exception.
    Q_FechamentoFreteComissao->BeforePost += [this](DataSet &q) { gravaComRecusa([&] { ValidaFechamento(q, false); }); };
    Q_ExcecaoFechamento->BeforePost += [this](DataSet &q) { gravaComRecusa([&] { ValidaFechamento(q, true); }); };
    Q_DuplicataFactoring->BeforeOpen += [this](DataSet &) {
        Q_DuplicataFactoring->ParamByName(QStringLiteral("ID_PARAMETRO")).SetValue(MainTable->FieldByName(QStringLiteral("ID_PARAMETRO")).Value());
    };
    Q_DuplicataFactoring->AfterOpen += [this](DataSet &q) {
        // Altering and deleting need a row; adding stays available on an empty list.
        btn_alterarexcecoesFactoring->setEnabled(!q.IsEmpty());
        btn_excluirFactoring->setEnabled(!q.IsEmpty());
    };
    Q_DuplicataFactoring->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_DESCONTO_DUPLICATA_FACTORIN"))
            .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_DESCONTO_DUPLICATA_FACTORIN")));
        q.FieldByName(QStringLiteral("ID_PARAMETRO")).SetValue(MainTable->FieldByName(QStringLiteral("ID_PARAMETRO")).Value());
    };
    Q_DuplicataFactoring->BeforePost += [this](DataSet &q) { gravaComRecusa([&] { ValidaExcecaoFactoring(q); }); };
}

// Brings every control in line with the current row each time the window appears. The base handler
// runs first, then the child lists are opened, the configuration is read and the switches are
// applied from stored values. The switch methods may clear columns, but only when the row is in
// edit or insert.
void TF_ParametroFinanceiroDetalhe::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    PageControlLiquidacao->setCurrentIndex(0);
    // Applies the current state of the box to the instruction field; it has no effect unless the
    // row is in edit or insert.
    chkRetiradaClick(Sender);
    PageControl1->SetActivePage(TabSheet3);

    const bool inserindo = MainTable->State() == DataSetState::Insert;
    // The company can be typed only on a new row, since fixed days and closing periods are stored
    // under CODIGO_EMPRESA.
    DBEdit_Empresa->SetReadOnly(!inserindo);
    DBEdit_Empresa->setEnabled(inserindo);
    if (inserindo)
        FocaControle(DBEdit_Empresa);

    abreFilhos();

    // The history period choice follows what the row holds.
    const auto escolhe = [this](const char *data, const char *dias, QRadioButton *porData, QRadioButton *porDias) {
        // The choice now on the screen: 'D' for a date, 'N' for a number of days, 0 for neither.
        // It is passed on so that EscolhaHistorico can weigh it against the two stored values.
        const char atual = porData->isChecked() ? 'D' : porDias->isChecked() ? 'N' : 0;
        const char escolha = EscolhaHistorico(MainTable->FieldByName(QString::fromLatin1(data)).Value(),
                                              MainTable->FieldByName(QString::fromLatin1(dias)).Value(), atual);
        // Any answer other than 'D' or 'N' leaves both buttons as they were.
        if (escolha == 'D')
            porData->setChecked(true);
        else if (escolha == 'N')
            porDias->setChecked(true);
    };
    escolhe("DATA_INICIO_HISTORICO_CLIENTE", "DIA_INICIO_HISTORICO_CLIENTE", RadioButton1, RadioButton2);
    escolhe("DATA_FIM_HISTORICO_CLIENTE", "DIA_FIM_HISTORICO_CLIENTE", RadioButton3, RadioButton4);

    // Read before the user can act on the window, because the commitment check, the save rules and
    // the commitment look-up all depend on it. Only the value 1 means a unified chart.
    plano_contas_unificado = RetornaConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    const bool unificado = plano_contas_unificado == 1;
    Label_Empenho->SetCaption(unificado ? QStringLiteral("Conta Contábil para Conversão") : QStringLiteral("Empenho para Conversão"));
    DBGrid1->ColumnByField(QStringLiteral("DESCRICAO_EMPENHO"))->Caption =
        unificado ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho");
    DBGrid1->update();

    // A new row is left out: MainTableAfterInsert already switched these fields off for it.
    if (MainTable->State() == DataSetState::Edit)
        habilitaInstrucaoPDV(MainTable->FieldByName(QStringLiteral("CONV_ALTERA_VENCIMENTODESATIVA")).AsInteger() == 1);
    const bool motivo = DBCheckBox56->Checked();
    // Only the look and the read-only state are set here, without clearing the column; clearing
    // belongs to the click in DBCheckBox56Click.
    Habilita(DBEdit49, motivo);
    // Also opens the list of fixed days when the control is on, which is why abreFilhos does not
    // touch it.
    habilitaControleVencimentoDiasFixos(MainTable->FieldByName(QStringLiteral("UTILIZA_CTRL_VECTO_DIAS_FIXOS")).AsInteger() == 1);
    // Nothing has been typed yet, so leaving an account field must not search again and replace
    // the stored account key.
    PesquisarConta = false;
    PesquisarContaAcPagar = false;
    reabreFactoring();
    ckbObrigatorioAprovacaoTituloReceberManualClick(Sender);
    PageControlAcordos->setCurrentIndex(0);
    habilitaAutoTextoPagar(MainTable->FieldByName(QStringLiteral("APROVACAO_LIQ_CANCEL_PAGAR")).AsInteger() == 1);
    habilitaAutoTextoReceber(MainTable->FieldByName(QStringLiteral("APROVACAO_LIQ_CANCEL_RECEBER")).AsInteger() == 1);
    reabreUsuarios();
    PageControlGeral->setCurrentIndex(0);
    // Whatever was typed for an earlier record is removed, or the next save would write it to this
    // row. The placeholder "(inalterada)" tells the user that leaving it empty keeps the stored
    // password.
    edtSenhaWebService->clear();
    edtSenhaWebService->setPlaceholderText(MainTable->State() == DataSetState::Insert
                                               ? QString()
                                               : QStringLiteral("(inalterada)"));
}

// Closes and opens the lists so that they run again with the current row's values. The commitments
// get their parameter in BeforeOpen, the two closing lists get it here.
void TF_ParametroFinanceiroDetalhe::abreFilhos()
{
    Q_Parametros_Empenho->Close();
    Q_Parametros_Empenho->Open();
    const Variant empresa = MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value();
    for (Query *q : {Q_FechamentoFreteComissao, Q_ExcecaoFechamento}) {
        q->Close();
        // A new row has no company yet, and 0 stands in for it so that the parameter is not null.
        q->ParamByName(QStringLiteral("codigo_empresa")).SetValue(empresa.isNull() ? Variant(0) : empresa);
        q->Open();
    }
}

// Loads the users from the database again, dropping anything only held in the cache. On a new row
// it may therefore run when the window opens, but not after a user has been added.
void TF_ParametroFinanceiroDetalhe::reabreUsuarios()
{
    Qr_UsuariosAutorizaVencimento->Close();
    const Variant id = MainTable->FieldByName(QStringLiteral("ID_PARAMETRO")).Value();
    Qr_UsuariosAutorizaVencimento->ParamByName(QStringLiteral("id_parametro")).SetValue(id.isNull() ? Variant(0) : id);
    Qr_UsuariosAutorizaVencimento->Open();
}

// Its BeforeOpen handler reads ID_PARAMETRO again, so this follows the current row.
void TF_ParametroFinanceiroDetalhe::reabreFactoring()
{
    Q_DuplicataFactoring->Close();
    Q_DuplicataFactoring->Open();
}

void TF_ParametroFinanceiroDetalhe::FormActivate(QObject *Sender)
{
    TF_DetailGrid5::FormActivate(Sender);
    // Done on each activation. The page keeps its controls and bindings; only its tab is out of
    // sight.
    PageControl1->setTabVisible(PageControl1->indexOf(TabCobranca), false);
}

// Frees the three child windows before the base clean-up, since one of them holds pointers to this
// window's queries. The globals are cleared so that nothing reaches a freed window.
void TF_ParametroFinanceiroDetalhe::FormDestroy(QObject *Sender)
{
    for (Form *f : std::initializer_list<Form *>{F_ParametroFinanceiroDetalheEmpenho, F_ParametroFechamentoFreteComissao,
                                                 F_ParametroDuplicataFactoring})
        if (f)
            f->Free();
    F_ParametroFinanceiroDetalheEmpenho = nullptr;
    F_ParametroFechamentoFreteComissao = nullptr;
    F_ParametroDuplicataFactoring = nullptr;
    TF_DetailGrid5::FormDestroy(Sender);
}

// Runs the handler of whichever button is checked at each end of the period. At most two of the
// four run, one for each group.
void TF_ParametroFinanceiroDetalhe::TabSheet3Show(QObject *Sender)
{
    if (RadioButton1->isChecked())
        RadioButton1Click(Sender);
    if (RadioButton2->isChecked())
        RadioButton2Click(Sender);
    if (RadioButton3->isChecked())
        RadioButton3Click(Sender);
    if (RadioButton4->isChecked())
        RadioButton4Click(Sender);
}

// Enables the date or the days of one end of the period and empties the column that is not in use.
// For example, choosing "Desde" enables DATA_INICIO_HISTORICO_CLIENTE and clears
// DIA_INICIO_HISTORICO_CLIENTE.
void TF_ParametroFinanceiroDetalhe::escolheHistorico(bool inicio, bool porData)
{
    DBEdit *data = inicio ? static_cast<DBEdit *>(DBEdit_DataInicioHistorico) : DBEdit_DataFimHistorico;
    DBEdit *dias = inicio ? DBEdit_DiaInicioHistorico : DBEdit_DiaFimHistorico;
    data->setEnabled(porData);
    dias->setEnabled(!porData);
    // When the row is only being browsed, the fields are enabled or disabled but no value is
    // changed.
    if (!editando(MainTable))
        return;
    // Takes the column from the control that was just disabled, so the control and the cleared
    // field cannot get out of step. A null field is left alone.
    Field &limpo = MainTable->FieldByName((porData ? dias : data)->DataField());
    if (!limpo.IsNull())
        limpo.Clear();
}

void TF_ParametroFinanceiroDetalhe::RadioButton1Click(QObject *) { escolheHistorico(true, true); }
void TF_ParametroFinanceiroDetalhe::RadioButton2Click(QObject *) { escolheHistorico(true, false); }
void TF_ParametroFinanceiroDetalhe::RadioButton3Click(QObject *) { escolheHistorico(false, true); }
void TF_ParametroFinanceiroDetalhe::RadioButton4Click(QObject *) { escolheHistorico(false, false); }

// Called from the box's click, from FormShow for a row in edit and from the list when a row is
// inserted. Switching off clears the columns that depend on the switch, but only while the row can
// be written.
void TF_ParametroFinanceiroDetalhe::habilitaInstrucaoPDV(bool status)
{
    for (DBEdit *e : {DBEdit_InstrucaoVencimento, DBEdit_InstrucaoVctoOriginal})
        Habilita(e, status);
    if (!status && editando(MainTable))
        LimpaAoDesligar(*MainTable, ChaveParametro::InstrucaoPDV);
}

void TF_ParametroFinanceiroDetalhe::ckbAlterarVencimentoTituloPDVClick(QObject *)
{
    habilitaInstrucaoPDV(ckbAlterarVencimentoTituloPDV->Checked());
}

// Governs the occurrence field, the two day buttons, the grid and the query behind it. Switching
// off clears the dependent columns while the row is being edited and leaves the day list closed.
void TF_ParametroFinanceiroDetalhe::habilitaControleVencimentoDiasFixos(bool status)
{
    Habilita(DBEdit_OcorrenciaDiasFixos, status);
    btnInserirDiaVencimento->setEnabled(status);
    btnExcluirDiaVencimento->setEnabled(status);
    gridDiasVectoFixo->SetReadOnly(!status);
    if (!status && editando(MainTable))
        LimpaAoDesligar(*MainTable, ChaveParametro::DiasFixos);
    // Closed in both cases: when the control is off the grid stays empty, and when it is on the
    // list is read again for the current company.
    Q_DiaVectoFixo->Close();
    if (status) {
        Q_DiaVectoFixo->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
        Q_DiaVectoFixo->Open();
    }
}

void TF_ParametroFinanceiroDetalhe::ckbUtilizaControleVencimentoDiasFixosPropertiesChange(QObject *)
{
    habilitaControleVencimentoDiasFixos(ckbUtilizaControleVencimentoDiasFixos->Checked());
}

void TF_ParametroFinanceiroDetalhe::ckbObrigatorioAprovacaoTituloReceberManualClick(QObject *)
{
    const bool on = ckbObrigatorioAprovacaoTituloReceberManual->Checked();
    // Uses setEnabled rather than Habilita, so the field is greyed out and cannot receive focus
    // when the box is off. Its look-up button is switched separately.
    DBEdit_AutoTextoReprova->setEnabled(on);
    if (SpeedButton *b = BotaoPesquisa(DBEdit_AutoTextoReprova))
        b->setEnabled(on);
    if (!on && editando(MainTable))
        LimpaAoDesligar(*MainTable, ChaveParametro::AprovacaoManual);
}

void TF_ParametroFinanceiroDetalhe::DBCheckBox56Click(QObject *)
{
    const bool on = DBCheckBox56->Checked();
    // The credit term is cleared before the field becomes read-only; without the reason switch it
    // has no use.
    if (!on && editando(MainTable))
        LimpaAoDesligar(*MainTable, ChaveParametro::MotivoLimiteCredito);
    Habilita(DBEdit49, on);
}

void TF_ParametroFinanceiroDetalhe::chkRetiradaClick(QObject *)
{
    // FormShow also calls this handler. A row that is only being browsed is left exactly as it is.
    if (!editando(MainTable))
        return;
    const bool on = chkRetirada->Checked();
    Habilita(DBEdit_InstrucaoRetirada, on);
    if (!on)
        LimpaAoDesligar(*MainTable, ChaveParametro::RetiradaBanco);
}

void TF_ParametroFinanceiroDetalhe::habilitaAutoTextoPagar(bool status)
{
    Habilita(DBEdit_AutoTextoPagar, status);
    // Habilita alone would still let the user click into the field; disabling it as well takes the
    // focus away completely.
    DBEdit_AutoTextoPagar->setEnabled(status);
    if (!status && editando(MainTable))
        LimpaAoDesligar(*MainTable, ChaveParametro::WorkflowPagar);
}

void TF_ParametroFinanceiroDetalhe::habilitaAutoTextoReceber(bool status)
{
    Habilita(DBEdit_AutoTextoReceber, status);
    DBEdit_AutoTextoReceber->setEnabled(status);
    if (!status && editando(MainTable))
        LimpaAoDesligar(*MainTable, ChaveParametro::WorkflowReceber);
}

// Tells whether the auto text exists for the given notification process. B_GravaClick passes it to
// the workflow check, so the check itself does not need the database.
bool TF_ParametroFinanceiroDetalhe::existeAutoTexto(int processo, int autoTexto)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("SELECT COUNT(*) FROM KAVRO.AUTO_TEXTO WHERE ID_PROCESSO_NOTIFICACAO = :processo AND "
                                 "ID_AUTO_TEXTO = :auto_texto"));
    q.ParamByName(QStringLiteral("processo")).SetAsInteger(processo);
    q.ParamByName(QStringLiteral("auto_texto")).SetAsInteger(autoTexto);
    q.Open();
    return q.Fields(0).AsInteger() > 0;
}

void TF_ParametroFinanceiroDetalhe::B_GravaClick(QObject *Sender)
{
    // Runs the pending exit handling first, so that a code typed in the field that still has the
    // focus is resolved before the row is checked and saved.
    ExecutaOnExit();
    // Both checks run before the base save, and a refusal throws Abort, so the save is not
    // started. They are the checks that need control states and typed texts, while the row's own
    // rules run in the list's BeforePost.
    gravaComRecusa([this] {
        const auto existe = [this](int id) { return existeAutoTexto(9, id); };
        ValidaAutoTextoWorkflow(QStringLiteral("Pagar"), cbNessecitaAprovacaoWorkFlowPag->Checked(),
                                DBEdit_AutoTextoPagar->Text(), existe);
        ValidaAutoTextoWorkflow(QStringLiteral("Receber"), cbNessecitaAprovacaoWorkFlowRec->Checked(),
                                DBEdit_AutoTextoReceber->Text(), existe);
    });
    TF_DetailGrid5::B_GravaClick(Sender);
}

// Collects what the save rules cannot read from the dataset: the radio choices, the chart of
// accounts setting, and ways to ask, to warn and to test the focus. It is built anew for each
// post, so it reflects the window at that moment.
ContextoRegrasParametro TF_ParametroFinanceiroDetalhe::ContextoRegras()
{
    ContextoRegrasParametro c;
    c.PlanoContasUnificado = plano_contas_unificado == 1;
    // Uses the same letters as FormShow: 'D' for a date, 'N' for a number of days, 0 when neither
    // button is checked.
    c.HistoricoInicio = RadioButton1->isChecked() ? 'D' : RadioButton2->isChecked() ? 'N' : 0;
    c.HistoricoFim = RadioButton3->isChecked() ? 'D' : RadioButton4->isChecked() ? 'N' : 0;
    c.Confirma = [](const QString &p) {
        return Dialogs::MessageDlg(p, MsgDlgType::Confirmation, mbYesNo) == ModalResult::Yes;
    };
    c.Avisa = [this](const RecusaParametro &r) { ExibeRecusa(r); };
    c.CampoComFoco = [this](const QString &coluna) {
        // The rules name a column, not a control, so the column is translated here. An unknown
        // column counts as not having the focus.
        QWidget *w = controleDaColuna(coluna);
        return w && w == ActiveControl();
    };
    // Only a new row has days waiting in the cache; for a stored row they are already in the
    // database. The count lets the rules take the unsaved days into account.
    if (MainTable->State() == DataSetState::Insert && Q_DiaVectoFixo->Active())
        c.DiasFixosPendentes = Q_DiaVectoFixo->RecordCount();
    return c;
}

// Finds the control bound to a column, ignoring case, or null when there is none. Rules use it
// through ContextoRegras, and ExibeRecusa uses it to lead the user to the field.
QWidget *TF_ParametroFinanceiroDetalhe::controleDaColuna(const QString &coluna) const
{
    if (coluna.isEmpty())
        return nullptr;
    for (QWidget *w : findChildren<QWidget *>()) {
        auto *d = dynamic_cast<DataControl *>(w);
        // Names ending in "_Descricao" are the read-only descriptions; sending the user there
        // would not let them correct anything.
        if (d && d->DataField().compare(coluna, Qt::CaseInsensitive) == 0 && !w->objectName().endsWith(QLatin1String("_Descricao")))
            return w;
    }
    return nullptr;
}

// Shows the message of a refused rule and then brings the field concerned into view with the focus
// on it. A refusal without a column, or with one that no control edits, ends after the message.
void TF_ParametroFinanceiroDetalhe::ExibeRecusa(const RecusaParametro &Recusa)
{
    if (Recusa.Tipo == MsgDlgType::Custom)
        Dialogs::ShowMessage(Recusa.message());
    else
        Dialogs::MessageDlg(Recusa.message(), Recusa.Tipo, mbOK);
    QWidget *w = controleDaColuna(Recusa.Campo);
    if (!w)
        return;
    // Bring forward every page on the way to the field.
    for (QWidget *p = w; p; p = p->parentWidget())
        if (auto *folha = qobject_cast<TabSheet *>(p))
            for (QWidget *t = folha->parentWidget(); t; t = t->parentWidget())
                if (auto *abas = qobject_cast<QTabWidget *>(t)) {
                    // Qt keeps pages in an inner stack, so the tab widget is not the page's direct
                    // parent and has to be searched upwards. For TOLERANCIA_ACORDO this selects
                    // the sheet in PageControlAcordos, then in PageControlLiquidacao, then in
                    // PageControl1.
                    abas->setCurrentWidget(folha);
                    break;
                }
    FocaControle(w);
}

// Runs a check and turns its refusal into a message followed by Abort, which stops the post or
// save in progress. Other exceptions pass through unchanged.
void TF_ParametroFinanceiroDetalhe::gravaComRecusa(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const RecusaParametro &r) {
        // A child line is refused while its own modal window is on top. The columns belong to that
        // window then, so only the message is shown; looking for the field here would move the
        // focus in the window behind it.
        QWidget *ativa = QApplication::activeModalWidget();
        if (auto *janela = qobject_cast<TF_ParametroFinanceiroDetalhe *>(ativa); janela || !ativa)
            ExibeRecusa(r);
        else if (r.Tipo == MsgDlgType::Custom)
            Dialogs::ShowMessage(r.message());
        else
            Dialogs::MessageDlg(r.message(), r.Tipo, mbOK);
        throw Abort();
    }
}

// --- Child registers ------------------------------------------------------------------------

void TF_ParametroFinanceiroDetalhe::SpeedButton15Click(QObject *)
{
    // A commitment line refers to a stored row, as the factoring exceptions do.
    if (MainTable->State() == DataSetState::Insert)
        gravaLinhaAntes();
    // The row must be stored by now, because the new line takes its ID_PARAMETRO and refers to it.
    F_ParametroFinanceiroDetalheEmpenho->NovoRegistro(Q_Parametros_Empenho);
    Q_Parametros_Empenho->Close();
    // Reads the list again, so that it shows what was stored, whether the child window was
    // confirmed or cancelled.
    Q_Parametros_Empenho->Open();
}

void TF_ParametroFinanceiroDetalhe::SpeedButton16Click(QObject *)
{
    if (!Q_Parametros_Empenho->IsEmpty())
        F_ParametroFinanceiroDetalheEmpenho->AlteraRegistro(Q_Parametros_Empenho);
}

void TF_ParametroFinanceiroDetalhe::SpeeButton17Click(QObject *)
{
    if (!Q_Parametros_Empenho->IsEmpty())
        F_ParametroFinanceiroDetalheEmpenho->ExcluiRegistro(Q_Parametros_Empenho);
}

// Writes the days held back for a new company; called by OnCommit, inside the save of the row. It
// does nothing when the list is closed, as with the fixed day control off, or when no change is
// pending.
void TF_ParametroFinanceiroDetalhe::GravaDiasPendentes()
{
    if (!Q_DiaVectoFixo->Active())
        return;
    // A day still being typed in the grid is posted first, so it passes ValidaDiaVencimento and is
    // included in the pending changes.
    if (Q_DiaVectoFixo->State() != DataSetState::Browse)
        Q_DiaVectoFixo->Post();
    if (!Q_DiaVectoFixo->UpdatesPending())
        return;
    // The company may have been typed after the days.
    const Variant empresa = MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value();
    for (Q_DiaVectoFixo->First(); !Q_DiaVectoFixo->Eof(); Q_DiaVectoFixo->Next()) {
        Field &f = Q_DiaVectoFixo->FieldByName(QStringLiteral("CODIGO_EMPRESA"));
        // Compares as text and edits only the days that differ. If a day was added while the
        // company was blank and "5" was typed afterwards, the day is moved to company 5 here.
        if (f.Value().toString() != empresa.toString()) {
            Q_DiaVectoFixo->Edit();
            f.SetValue(empresa);
            Q_DiaVectoFixo->Post();
        }
    }
    Q_DiaVectoFixo->ApplyUpdates();
    Q_DiaVectoFixo->CommitUpdates();
}

void TF_ParametroFinanceiroDetalhe::btnInserirDiaVencimentoClick(QObject *)
{
    // The menu entry and its shortcut call this handler directly, so a disabled button has to be
    // tested here.
    if (!btnInserirDiaVencimento->isEnabled())
        return;
    // AfterInsert fills the key and the company. The user then types the day in the grid, and
    // posting it validates it and, for a stored row, writes it.
    Q_DiaVectoFixo->Append();
    gridDiasVectoFixo->setFocus();
}

void TF_ParametroFinanceiroDetalhe::btnExcluirDiaVencimentoClick(QObject *)
{
    if (!btnExcluirDiaVencimento->isEnabled() || Q_DiaVectoFixo->IsEmpty())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir registro?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    if (MainTable->State() == DataSetState::Insert) {
        Q_DiaVectoFixo->Delete(); // a new company's day is not written yet
        return;
    }
    // For a stored row the deletion is written at once, in a transaction of its own and
    // independent of the save of the parameters.
    Database &db = *Q_DiaVectoFixo->GetDatabase();
    try {
        ScopedTransaction t(db);
        Q_DiaVectoFixo->Delete();
        Q_DiaVectoFixo->ApplyUpdates();
        // Gives the hook its chance inside the transaction. Operation 1 makes the handler set in
        // FormCreate return without writing anything.
        if (OnCommit)
            OnCommit(1);
        t.Commit();
    } catch (...) {
        // Puts the deleted day back in the list when the database refuses the change, then lets
        // the error travel on to be reported.
        Q_DiaVectoFixo->CancelUpdates();
        throw;
    }
    // The cache is cleared only after the transaction has been committed; doing it earlier would
    // leave nothing to restore after a failure.
    Q_DiaVectoFixo->CommitUpdates();
}

void TF_ParametroFinanceiroDetalhe::SpBInserirUsuarioVencimentoClick(QObject *)
{
    // Returns the second column, searched by its beginning, and AdicionaUsuarioAutoriza stores it
    // as USUARIO. The row's id goes into the statement as a number.
    const Variant escolhido = PesquisaParametro(
        QString::fromUtf8(ParametroFinanceiroSQL::PesquisaUsuarios)
            .arg(QString::number(MainTable->FieldByName(QStringLiteral("ID_PARAMETRO")).Value().toInt64())),
        2, 2, 1);
    if (!escolhido.isNull())
        AdicionaUsuarioAutoriza(escolhido.toString());
}

void TF_ParametroFinanceiroDetalhe::AdicionaUsuarioAutoriza(const QString &Usuario)
{
    // The look-up leaves out the users stored for the row; those added to a
    // row not saved yet are only in the list, so they are checked here.
    if (Qr_UsuariosAutorizaVencimento->Locate(QStringLiteral("USUARIO"), Variant(Usuario)))
        return;
    // AfterInsert supplies the key and ID_PARAMETRO, so only the user name is set here.
    Qr_UsuariosAutorizaVencimento->Append();
    Qr_UsuariosAutorizaVencimento->FieldByName(QStringLiteral("USUARIO")).SetAsString(Usuario);
    Qr_UsuariosAutorizaVencimento->Post();
    // A row not stored yet gets its users with its own save.
    if (MainTable->State() == DataSetState::Insert)
        return;
    Qr_UsuariosAutorizaVencimento->ApplyUpdates();
    Qr_UsuariosAutorizaVencimento->CommitUpdates();
    // Reads the list again, which also updates the delete button through AfterOpen.
    reabreUsuarios();
}

void TF_ParametroFinanceiroDetalhe::btnExcluiUsuarioRecepClick(QObject *)
{
    if (Qr_UsuariosAutorizaVencimento->IsEmpty())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir registro?"), MsgDlgType::Warning, mbYesNo) != ModalResult::Yes)
        return;
    Qr_UsuariosAutorizaVencimento->Delete();
    // On a new row the removal only touches the cache; whatever remains there is written by
    // OnCommit. Reopening the list here would lose the other users not yet stored.
    if (MainTable->State() == DataSetState::Insert)
        return;
    Qr_UsuariosAutorizaVencimento->ApplyUpdates();
    Qr_UsuariosAutorizaVencimento->CommitUpdates();
    reabreUsuarios();
}

void TF_ParametroFinanceiroDetalhe::b_addFreteComClick(QObject *)
{
    // The controls must be bound to the general periods before the record is opened, since the
    // last use of the shared window may have left them on the exceptions.
    F_ParametroFechamentoFreteComissao->habilitaExcecao(false);
    F_ParametroFechamentoFreteComissao->NovoRegistro(Q_FechamentoFreteComissao);
}

void TF_ParametroFinanceiroDetalhe::b_modFreteComClick(QObject *)
{
    if (Q_FechamentoFreteComissao->IsEmpty())
        return;
    F_ParametroFechamentoFreteComissao->habilitaExcecao(false);
    F_ParametroFechamentoFreteComissao->AlteraRegistro(Q_FechamentoFreteComissao);
}

void TF_ParametroFinanceiroDetalhe::b_excFreteComClick(QObject *)
{
    // Deleting does not rebind the controls; the query to delete from is given in the call.
    if (!Q_FechamentoFreteComissao->IsEmpty())
        F_ParametroFechamentoFreteComissao->ExcluiRegistro(Q_FechamentoFreteComissao);
}

namespace {
// Gives a menu shortcut the same limits as its button: Insert on the periods grid does nothing
// while b_addFreteCom is disabled.
void pressionaSeHabilitado(SpeedButton *b)
{
    if (b->isEnabled())
        b->Click();
}
} // namespace

void TF_ParametroFinanceiroDetalhe::Adiciona2Click(QObject *) { pressionaSeHabilitado(b_addFreteCom); }
void TF_ParametroFinanceiroDetalhe::Modifica2Click(QObject *) { pressionaSeHabilitado(b_modFreteCom); }
void TF_ParametroFinanceiroDetalhe::Exclui2Click(QObject *) { pressionaSeHabilitado(b_excFreteCom); }

void TF_ParametroFinanceiroDetalhe::btnAdicionarExcecaoClick(QObject *)
{
    // Binds the shared controls to the exceptions and shows the entity panel. The query passed on
    // the next line must be the same one the controls were bound to.
    F_ParametroFechamentoFreteComissao->habilitaExcecao(true);
    F_ParametroFechamentoFreteComissao->NovoRegistro(Q_ExcecaoFechamento);
}

void TF_ParametroFinanceiroDetalhe::btnAlterarExcecaoClick(QObject *)
{
    if (Q_ExcecaoFechamento->IsEmpty())
        return;
    // The binding is repeated for each action because the same window also serves the general
    // periods.
    F_ParametroFechamentoFreteComissao->habilitaExcecao(true);
    F_ParametroFechamentoFreteComissao->AlteraRegistro(Q_ExcecaoFechamento);
}

void TF_ParametroFinanceiroDetalhe::btnExcluirExcecaoClick(QObject *)
{
    if (!Q_ExcecaoFechamento->IsEmpty())
        F_ParametroFechamentoFreteComissao->ExcluiRegistro(Q_ExcecaoFechamento);
}

void TF_ParametroFinanceiroDetalhe::btnCopiarClick(QObject *)
{
    // The question comes before the look-up for the target entity; whether any line is ticked is
    // checked later, in copiarExcecao.
    if (Dialogs::MessageDlg(QStringLiteral("Deseja copiar a Exceção?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    const Variant codigo = PesquisaParametro(QString::fromUtf8(ParametroFinanceiroSQL::EntidadesAtivas), 1, 2, 3);
    if (codigo.isNull())
        return;
    // The user picks a code, but the copy needs the entity's internal id, so it is read here by
    // that code.
    copiarExcecao(RetornaValorCampo(QStringLiteral("KAVRO_VEN.ENTIDADE"), QStringLiteral("ID_ENTIDADE"),
                                    QStringLiteral("CODIGO_ENTIDADE"), QString(), codigo));
}

// Copies each ticked exception to the given entity, one statement per line. The first error stops
// the loop and is shown translated, while copies already made are counted.
void TF_ParametroFinanceiroDetalhe::copiarExcecao(const Variant &IdEntidade)
{
    int copiadas = 0;
    // Separates "nothing ticked" from "the first copy failed". In both cases copiadas is 0, but
    // only the first deserves the request to select a line.
    bool marcada = false;
    try {
        for (Q_ExcecaoFechamento->First(); !Q_ExcecaoFechamento->Eof(); Q_ExcecaoFechamento->Next()) {
            if (Q_ExcecaoFechamento->FieldByName(QStringLiteral("SELECIONADO")).AsInteger() != 1)
                continue;
            marcada = true;
            Query q(QStringLiteral("Data_Base"));
            q.SQL.SetText(QString::fromUtf8(ParametroFinanceiroSQL::CopiarExcecao));
            // The statement receives only the key of the source line and the new entity; the rest
            // of the copy is made by the statement itself.
            q.ParamByName(QStringLiteral("id")).SetValue(Q_ExcecaoFechamento->FieldByName(QStringLiteral("ID_FECHAMENTO_COMISSAO_FRETE")).Value());
            q.ParamByName(QStringLiteral("id_entidade")).SetValue(IdEntidade);
            q.Open();
            ++copiadas;
        }
    } catch (const std::exception &e) {
        Dialogs::MessageDlg(QStringLiteral("Erro: ") + TraduzErro(e, this).Texto, MsgDlgType::Warning, mbOK);
    }
    // Reopens the list to show the new lines, which also reloads the ticks. With three lines
    // ticked and an error on the second, copiadas is 1: the error is shown and the list is still
    // refreshed.
    if (copiadas > 0) {
        Q_ExcecaoFechamento->Close();
        Q_ExcecaoFechamento->Open();
    } else if (!marcada) {
        Dialogs::MessageDlg(QStringLiteral("É Necessário selecionar um registro!"), MsgDlgType::Warning, mbOK);
    }
}

void TF_ParametroFinanceiroDetalhe::gravaLinhaAntes()
{
    // The exception refers to a stored row: save the row first, then go on editing it.
    if (editando(MainTable)) {
        // Resolves the field that still has the focus before saving, as B_GravaClick does.
        ExecutaOnExit();
        Grava();
        // Saving ends the edit, and the window is still open on this row, so it goes back to edit
        // for the user to continue.
        MainTable->Edit();
    }
}

void TF_ParametroFinanceiroDetalhe::btn_ExcecoesFactoringClick(QObject *)
{
    // After this the row exists in the database, and the new exception can refer to its
    // ID_PARAMETRO. When the row is not being edited, nothing is saved.
    gravaLinhaAntes();
    F_ParametroDuplicataFactoring->NovoRegistro(Q_DuplicataFactoring);
    reabreFactoring();
}

void TF_ParametroFinanceiroDetalhe::btn_alterarexcecoesFactoringClick(QObject *)
{
    // Tested before saving, so that a click on an empty list does not save the parameters for
    // nothing.
    if (Q_DuplicataFactoring->IsEmpty())
        return;
    gravaLinhaAntes();
    F_ParametroDuplicataFactoring->AlteraRegistro(Q_DuplicataFactoring);
}

void TF_ParametroFinanceiroDetalhe::btn_excluirFactoringClick(QObject *)
{
    if (Q_DuplicataFactoring->IsEmpty())
        return;
    F_ParametroDuplicataFactoring->ExcluiRegistro(Q_DuplicataFactoring);
    reabreFactoring();
}

// --- Look-up fields -------------------------------------------------------------------------

void TF_ParametroFinanceiroDetalhe::ligaPesquisas()
{
    // Goes through every edit of the window and wires those that need a look-up: a code whose
    // column has an entry, or one of the two current account fields. Adding a look-up entry for a
    // column is enough to have its edit wired here.
    for (DBEdit *e : findChildren<DBEdit *>()) {
        const bool contaCorrente = e == findChild<DBEdit *>(QStringLiteral("edtContaCorrente")) ||
                                   e == findChild<DBEdit *>(QStringLiteral("edtContaCorrenteAcPagar"));
        // The account fields have their own search, by number with an internal key behind it, so
        // they pass even without an entry.
        if (!contaCorrente && !PesquisaDaColuna(e->DataField()))
            continue;
        SpeedButton *botao = BotaoDePesquisa(e);
        if (!botao)
            continue;
        if (contaCorrente) {
            // Each side has its own flag. The lambdas capture a reference bound to the member
            // itself, not to a loop variable, so it stays valid after this method ends.
            bool &pesquisar = e->objectName() == QLatin1String("edtContaCorrente") ? PesquisarConta : PesquisarContaAcPagar;
            botao->OnClick = [this, e, &pesquisar](QObject *) { PesquisaContaCorrente(e, pesquisar); };
            e->OnExit = [this, e, &pesquisar](QObject *) { SaiDaContaCorrente(e, pesquisar); };
            // textEdited is emitted only when the user types, not when the field is filled from
            // the dataset. The flag therefore means that the number on screen may no longer match
            // the stored key.
            connect(e, &QLineEdit::textEdited, this, [&pesquisar] { pesquisar = true; });
            continue;
        }
        botao->OnClick = [this, e](QObject *) { PesquisaCampo(e); };
        e->OnExit = [this, e](QObject *) { SaiDoCampo(e); };
    }
}

SpeedButton *TF_ParametroFinanceiroDetalhe::BotaoPesquisa(DBEdit *Campo) const
{
    return Campo->parentWidget()->findChild<SpeedButton *>(Campo->objectName() + QStringLiteral("_Pesquisa"));
}

namespace {
// The record's company as a number for the look-up texts.
QString empresaDoRegistro(Query *P)
{
    // As a number, the company can be placed in a statement text without quotes.
    return QString::number(P->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value().toInt64());
}
} // namespace

// Opens the look-up for a code field and stores the chosen code. It then runs SaiDoCampo, so a
// picked code gets its description and the same checks as a typed one.
void TF_ParametroFinanceiroDetalhe::PesquisaCampo(DBEdit *Campo)
{
    const PesquisaCampoParametro *p = PesquisaDaColuna(Campo->DataField());
    SpeedButton *botao = BotaoPesquisa(Campo);
    // The column may have no entry, and a disabled button means that its switch is off; in both
    // cases nothing opens.
    if (!p || (botao && !botao->isEnabled()))
        return;
    FocaControle(Campo);
    // replace fills every "%1" with the company and also accepts a text that has none, where arg
    // would complain about a missing mark.
    QString sql = QString::fromUtf8(p->Candidatos).replace(QStringLiteral("%1"), empresaDoRegistro(MainTable));
    // With the unified chart, a conversion commitment is a last-level account of the company.
    if (Campo->DataField() == QLatin1String("EMPENHO_CONVERSAO_PAGAR") && plano_contas_unificado == 1)
        sql += RestricaoEmpenhoUnificado(MainTable->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value().toInt64());
    // Some look-ups warn when the filter leaves no row at all. The dialog still opens after the
    // warning.
    if (p->AvisoSemCandidatos) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QString::fromLatin1(p->Tabela), QString::fromUtf8(p->Filtro)));
        q.Open();
        if (q.Fields(0).AsInteger() == 0)
            Dialogs::MessageDlg(QString::fromUtf8(p->AvisoSemCandidatos), MsgDlgType::Warning, mbOK);
    }
    const Variant escolhido = PesquisaParametro(sql, p->Resultado, p->CampoPadrao, p->OperadorPadrao);
    if (escolhido.isNull())
        return;
    // The button works while the row is being browsed, so the row is put in edit, but only after a
    // choice; cancelling leaves it untouched.
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(Campo->DataField()).SetValue(escolhido);
    SaiDoCampo(Campo);
}

// Resolves a typed or picked code: fills the description, or empties it and warns as the look-up
// entry says. The commitment and the bank withdrawal instruction have further checks at the end.
// It does nothing when the row is not being edited, so moving through the fields never changes a
// row that is only shown.
void TF_ParametroFinanceiroDetalhe::SaiDoCampo(DBEdit *Campo)
{
    const PesquisaCampoParametro *p = PesquisaDaColuna(Campo->DataField());
    if (!p || !editando(MainTable))
        return;
    Field &codigo = MainTable->FieldByName(QString::fromLatin1(p->Coluna));
    Field &descricao = MainTable->FieldByName(QString::fromLatin1(p->ColunaDescricao));
    const QString texto = codigo.AsString().trimmed();
    // A blank code is accepted and loses its description. For entries with LimpaCodigo a "0"
    // counts as blank too and the code itself becomes null; for the others a "0" is looked up like
    // any code.
    if (texto.isEmpty() || (p->LimpaCodigo && texto == QLatin1String("0"))) {
        if (!descricao.IsNull())
            descricao.Clear();
        if (p->LimpaCodigo && !codigo.IsNull())
            codigo.Clear();
        return;
    }
    // The same company substitution as in the look-up, so a typed code is searched within the
    // filter for the record's company.
    const QString filtro = p->Filtro ? QString::fromUtf8(p->Filtro).replace(QStringLiteral("%1"), empresaDoRegistro(MainTable)) : QString();
    const Variant achado = RetornaValorCampo(QString::fromLatin1(p->Tabela), QString::fromLatin1(p->CampoDescricao),
                                             QString::fromLatin1(p->Chave), filtro, codigo.Value());
    // Set before the test on purpose: a code that was not found writes a null here and removes the
    // description of the previous code.
    descricao.SetValue(achado);
    if (achado.isNull()) {
        // Without a warning text, an unknown code is kept and only its description stays empty.
        if (!p->Aviso)
            return;
        if (p->LimpaCodigo)
            codigo.Clear();
        const QString aviso = QString::fromUtf8(p->Aviso);
        if (Campo->DataField() == QLatin1String("CODIGO_EMPRESA_LOCAL_TIT_PAGAR"))
            Dialogs::MessageBox(aviso, QStringLiteral(" Atenção "), MsgDlgType::Warning, mbOK);
        else
            Dialogs::MessageDlg(aviso, Campo->DataField() == QLatin1String("CODIGO_INSTRUCAO_BAIXA_BANCO") ? MsgDlgType::Error
                                                                                                          : MsgDlgType::Warning,
                                mbOK);
        // Entries with Aborta hold the user in the field and stop the action in progress, such as
        // a save that ran the exit handling. The others only warn.
        if (p->Aborta) {
            FocaControle(Campo);
            throw Abort();
        }
        return;
    }
    if (Campo->DataField() == QLatin1String("EMPENHO_CONVERSAO_PAGAR")) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QStringLiteral("SELECT ATIVO, TIPO_EMPENHO_FINANCEIRO FROM KAVRO_GER.EMPENHO WHERE CODIGO_EMPENHO = :c"));
        q.ParamByName(QStringLiteral("c")).SetAsString(texto);
        q.Open();
        // Tested in order: a commitment that is missing or has ATIVO 0 is reported as deactivated,
        // and only an active one is tested for TIPO_EMPENHO_FINANCEIRO. With 1 and 0 the second
        // message appears; with 1 and 1 there is none.
        const char *aviso = q.IsEmpty() || q.Fields(0).AsInteger() == 0 ? "Empenho Desativado!!"
                            : q.Fields(1).AsInteger() == 0              ? "Empenho não ativado para Financeiro!!"
                                                                        : nullptr;
        if (aviso) {
            Dialogs::MessageDlg(QString::fromUtf8(aviso), MsgDlgType::Warning, mbOK);
            FocaControle(Campo);
            throw Abort();
        }
    }
    if (Campo->DataField() == QLatin1String("CODIGO_INSTRUCAO_BAIXA_BANCO")) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QStringLiteral(
            "SELECT KAVRO_FIN.PKG_INSTRUCAO_COBRANCA__PERMISSAO_USUARIO(CODIGO_INSTRUCAO_COBRANCA) FROM "
            "KAVRO_FIN.INSTRUCAO_COBRANCA WHERE CODIGO_INSTRUCAO_COBRANCA = :c AND VISIVEL_TITULO_RECEBER = 1"));
        q.ParamByName(QStringLiteral("c")).SetValue(codigo.Value());
        q.Open();
        // An instruction not visible for receivables gives no row and raises no message. Any
        // result other than 1 names the user and the instruction and returns the focus to the
        // field, without an Abort.
        if (!q.IsEmpty() && q.Fields(0).AsInteger() != 1) {
            Dialogs::MessageDlg(QStringLiteral("Operação não permitida! Usuário: \"") + RetornaUsuario() +
                                    QStringLiteral("\", não tem permissão na instrução de cobrança: \"") + achado.toString() +
                                    QStringLiteral("\".  Por favor, verifique"),
                                MsgDlgType::Information, mbOK);
            FocaControle(Campo);
        }
    }
}

namespace {
// The fourth column is the account's key, SEQUENCIAL_CONTA_CORRENTE. The text ends in its WHERE
// clause so that PesquisaContaCorrente can append one more condition.
const char *const ContasCorrentes = R"(SELECT C.NUMERO_CONTA "Número Conta",
       C.NOME "Nome",
       A.NOME "Agência",
       C.SEQUENCIAL_CONTA_CORRENTE "ID"
  FROM KAVRO_FIN.CONTA_CORRENTE C
  LEFT JOIN KAVRO_FIN.AGENCIA A ON A.CODIGO_BANCO = C.CODIGO_BANCO AND A.CODIGO_AGENCIA = C.CODIGO_AGENCIA
 WHERE C.ATIVA = 'S')";
} // namespace

// Lets the user choose a current account and fills three columns: the key, the number and the
// agency text. It serves both agreement sides, told apart by the name of the edit. Pesquisar
// refers to the member flag of that side.
void TF_ParametroFinanceiroDetalhe::PesquisaContaCorrente(DBEdit *Campo, bool &Pesquisar)
{
    FocaControle(Campo);
    QString sql = QString::fromUtf8(ContasCorrentes);
    // The look-up dialog takes a statement text: the typed number goes in as a quoted literal.
    if (Pesquisar)
        sql += QStringLiteral("\n   AND C.NUMERO_CONTA = ") + LiteralTexto(Campo->Text().trimmed());
    // Result column 4 returns the key rather than the number, because the same number can exist in
    // more than one account.
    const Variant chave = PesquisaParametro(sql, 4, 1, 1);
    if (chave.isNull())
        return;
    const bool receber = Campo->objectName() == QLatin1String("edtContaCorrente");
    Query q(QStringLiteral("Data_Base"));
    // The agency text is empty when the account has no agency or has agency "0". Otherwise agency
    // "12" with name "Centro" gives "Agência: 12 Centro".
    q.SQL.SetText(QStringLiteral("SELECT NUMERO_CONTA, CASE WHEN COALESCE(CODIGO_AGENCIA, '0') IN ('0', '') THEN '' ELSE "
                                 "'Agência: ' || CODIGO_AGENCIA || ' ' || COALESCE(NOME, '') END NOME FROM "
                                 "KAVRO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :s"));
    q.ParamByName(QStringLiteral("s")).SetValue(chave);
    q.Open();
    if (MainTable->State() == DataSetState::Browse)
        MainTable->Edit();
    MainTable->FieldByName(receber ? QStringLiteral("CONTA_CORRENTE_ACORDO") : QStringLiteral("CONTA_CORRENTE_AC_PAGAR")).SetValue(chave);
    MainTable->FieldByName(Campo->DataField()).SetValue(q.Fields(0).Value());
    MainTable->FieldByName(receber ? QStringLiteral("NOME_CONTA_ACORDO") : QStringLiteral("NOME_CONTA_AC_PAGAR")).SetValue(q.Fields(1).Value());
    // The number now matches the key, so leaving the field does not search again. After a
    // cancelled look-up this line is not reached and the flag keeps its value.
    Pesquisar = false;
}

// Resolves a typed account number according to how many accounts carry it: none clears the field,
// one is taken directly, two or more open the look-up.
void TF_ParametroFinanceiroDetalhe::SaiDaContaCorrente(DBEdit *Campo, bool &Pesquisar)
{
    // Without typing there is nothing to resolve; searching again by number could replace the
    // account that was chosen by its key.
    if (!Pesquisar || !editando(MainTable))
        return;
    Pesquisar = false;
    const bool receber = Campo->objectName() == QLatin1String("edtContaCorrente");
    Field &chave = MainTable->FieldByName(receber ? QStringLiteral("CONTA_CORRENTE_ACORDO") : QStringLiteral("CONTA_CORRENTE_AC_PAGAR"));
    Field &nome = MainTable->FieldByName(receber ? QStringLiteral("NOME_CONTA_ACORDO") : QStringLiteral("NOME_CONTA_AC_PAGAR"));
    const QString numero = MainTable->FieldByName(Campo->DataField()).AsString().trimmed();
    if (numero.isEmpty()) {
        nome.Clear();
        // Clearing the number must also clear the key, or the row would still point at the old
        // account while showing none.
        chave.Clear();
        return;
    }
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("SELECT COUNT(*) FROM KAVRO_FIN.CONTA_CORRENTE C JOIN KAVRO_FIN.AGENCIA A ON A.CODIGO_BANCO = "
                                 "C.CODIGO_BANCO AND A.CODIGO_AGENCIA = C.CODIGO_AGENCIA WHERE C.NUMERO_CONTA = :n"));
    q.ParamByName(QStringLiteral("n")).SetAsString(numero);
    q.Open();
    const int contas = q.Fields(0).AsInteger();
    if (contas >= 2) {
        // Raised again so that the look-up is limited to the typed number. If the user cancels, it
        // stays raised and the next exit asks again.
        Pesquisar = true;
        PesquisaContaCorrente(Campo, Pesquisar);
        return;
    }
    if (contas == 0) {
        Dialogs::MessageDlg(QStringLiteral("Conta não encontrada! Por favor, verifique!"), MsgDlgType::Error, mbOK);
        // The number, the key and the agency text are emptied together, so no part of an unknown
        // account remains in the row.
        nome.Clear();
        chave.Clear();
        MainTable->FieldByName(Campo->DataField()).Clear();
        FocaControle(Campo);
        return;
    }
    // Exactly one account was counted, so reading the key by number is enough here. The agency
    // text is then read through that key, with the same expression as in PesquisaContaCorrente.
    chave.SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIN.CONTA_CORRENTE"), QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"),
                                     QStringLiteral("NUMERO_CONTA"), QString(), numero));
    Query c(QStringLiteral("Data_Base"));
    c.SQL.SetText(QStringLiteral("SELECT CASE WHEN COALESCE(CODIGO_AGENCIA, '0') IN ('0', '') THEN '' ELSE 'Agência: ' || "
                                 "CODIGO_AGENCIA || ' ' || COALESCE(NOME, '') END FROM KAVRO_FIN.CONTA_CORRENTE WHERE "
                                 "SEQUENCIAL_CONTA_CORRENTE = :s"));
    c.ParamByName(QStringLiteral("s")).SetValue(chave.Value());
    c.Open();
    // An empty result gives an empty Variant instead of reading a field from a query without rows.
    nome.SetValue(c.IsEmpty() ? Variant() : c.Fields(0).Value());
}
