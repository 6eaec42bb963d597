/*
 * Edits one receivable: the constructor builds the fields, and their exit handlers look up a typed
 * code, fill its description column and open or lock other fields. Columns are reached through
 * campo() on the title's dataset, MainTable. FormShow loads the tab queries for the current key
 * and then applies the general locks, so the rules that relax or tighten single fields come after
 * them. A look-up writes the picked code and runs the same exit rule as typing. A refused value
 * ends in recusa, which shows the message and throws Abort, so nothing after it runs.
 */
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/ContaContabil.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "receivables/TituloReceberDetalheSQL.h"
#include "receivables/U_Acompanhamento_Titulo_Receber.h"
#include "receivables/U_GerarParcelasContasReceber.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe_Instrucao.h"

#include <QApplication>

#include <utility>

TF_Titulo_Receber_Novo_Detalhe *F_Titulo_Receber_Novo_Detalhe = nullptr;
// While this points to an assistant whose titulo_devolucao is set, ModoDevolucao is true and the
// window saves and closes by its own shorter path.
TDevolucaoTituloReceber *AssistenteDevolucaoTituloReceber = nullptr;

using namespace Construtores;
using G = TituloReceberDetalhe::Grupo;

namespace {

QString S(const char *texto) { return QString::fromUtf8(texto); }

// A field only shown: read-only and out of the Tab order.
template <class Controle>
Controle *SoLeitura(Controle *e)
{
    e->SetReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    // The same pointer comes back, so a field can be created, locked and stored in a single
    // expression.
    return e;
}

// Finds a label through its Qt buddy, the widget it was attached to. The answer is null when no
// label has that buddy, which is why callers test it before use.
QLabel *RotuloDe(QWidget *Painel, QWidget *Campo)
{
    for (QLabel *l : Painel->findChildren<QLabel *>())
        if (l->buddy() == Campo)
            return l;
    return nullptr;
}

// Tested before setFocus, because during loading a field may be disabled, hidden or sitting on a
// tab that is not shown. Null counts as not focusable.
bool podeFocar(QWidget *w) { return w && w->isEnabled() && w->isVisible(); }

// A null, an empty text and a text of blanks all count as empty, but a stored 0 does not; where 0
// also means "none", the caller tests it separately, as ClienteExit does for the assignor.
bool vazio(const Field &f) { return f.IsNull() || f.AsString().trimmed().isEmpty(); }

int configuracao(const char *coluna) { return RetornaConfiguracao(QString::fromLatin1(coluna)).toInt(); }

// Look-up statements of the code fields (the dialog binds :WordSearch).
const char *const PesquisaCliente = R"(SELECT V.RAZAO_SOCIAL "Razão Social", C.CODIGO_CLIENTE "Código", C.CGC "CGC"
  FROM KAVRO_FIN.CLIENTE C
  JOIN KAVRO_VEN.V_ENTIDADE V ON V.ID_ENTIDADE = C.ID_ENTIDADE
 WHERE V.RAZAO_SOCIAL LIKE :WordSearch
 ORDER BY 1)";
const char *const PesquisaEmitente = R"(SELECT V.RAZAO_SOCIAL "Razão Social", C.CODIGO_CLIENTE "Código"
  FROM KAVRO_FIN.CLIENTE C
  JOIN KAVRO_VEN.V_ENTIDADE V ON V.ID_ENTIDADE = C.ID_ENTIDADE
 WHERE V.RAZAO_SOCIAL LIKE :WordSearch
 ORDER BY 1)";
const char *const PesquisaEmpresa = R"(SELECT RAZAO_SOCIAL "Empresa", CODIGO_EMPRESA "Código"
  FROM KAVRO_FIS.EMPRESA
 WHERE KAVRO.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1
   AND RAZAO_SOCIAL LIKE :WordSearch
 ORDER BY 1)";
// This statement has no :WordSearch, so its look-up is linked with porPalavra false. The two must
// change together; the same holds for PesquisaIndice.
const char *const PesquisaEspecie = R"(SELECT DESCRICAO "Descrição", CODIGO_ESPECIE "Código"
  FROM KAVRO_FIN.ESPECIE_TITULO
 ORDER BY DESCRICAO)";
// The code is the first column here and the second in most of the others. The result number given
// to liga counts columns from 1, so this look-up passes 1; reordering the columns would write the
// description into the code field.
const char *const PesquisaEspecieCobranca = R"(SELECT ID_ESPECIE_COBRANCA "Código", DESCRICAO "Descrição"
  FROM KAVRO_FIN.ESPECIE_COBRANCA
 WHERE DESCRICAO LIKE :WordSearch
 ORDER BY DESCRICAO)";
const char *const PesquisaBanco = R"(SELECT NOME "Nome", CODIGO_BANCO "Código"
  FROM KAVRO_FIN.BANCO
 WHERE NOME LIKE :WordSearch
 ORDER BY NOME)";
const char *const PesquisaIndice = R"(SELECT DESCRICAO "Descricao", CODIGO_INDICE "Código"
  FROM KAVRO_FIN.INDICE
 ORDER BY DESCRICAO)";
// It ends inside its WHERE clause on purpose: b_objeto_custoClick may append another AND condition
// to it.
const char *const PesquisaObjetoCusto = R"(SELECT O.DESCRICAO "Descrição", O.CODIGO_OBJETO_CUSTO "Código"
  FROM KAVRO_GER.OBJETO_CUSTO O
 WHERE O.ATIVO = 1)";

// The borderô that negotiated the title (parameter chave).
const char *const BorderoDoTitulo = R"(SELECT B.SEQUENCIAL_BORDERO
  FROM KAVRO_FIN.TITULO_RECEBER T
  JOIN KAVRO_FIN.BORDERO B ON B.SEQUENCIAL_BORDERO = T.SEQUENCIAL_BORDERO
 WHERE T.SEQUENCIAL_TITULO_RECEBER = :chave)";

} // namespace

// --- Layout ------------------------------------------------------------------------------------

TF_Titulo_Receber_Novo_Detalhe::TF_Titulo_Receber_Novo_Detalhe(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    // The order of construction matters. The lock groups and the handlers further down store the
    // pointers of fields and buttons, so these must have been created by then; the same goes for
    // the panels that serve as parents.
    setObjectName(QStringLiteral("F_Titulo_Receber_Novo_Detalhe"));
    SetCaption(S("Detalhes do Título a Receber"));
    b_parcela = AddButton(QStringLiteral("b_parcela"), S("G&erar Parcelas"));
    b_parcela->setToolTip(S("Gera as parcelas do Título"));
    b_parcela->resize(110, b_parcela->height());
    B_EnviarAprovacao = AddButton(QStringLiteral("B_EnviarAprovacao"), S("Enviar Aprovação"));
    B_EnviarAprovacao->setToolTip(S("Enviar para Aprovação"));
    B_EnviarAprovacao->setVisible(false);

    pnlSituacaoAprovacao = new Panel(Client(), QStringLiteral("pnlSituacaoAprovacao"));
    DBText_DESCRICAO_SITUACAO = SoLeitura(
        new DBEdit(pnlSituacaoAprovacao, QStringLiteral("DBText_DESCRICAO_SITUACAO"), nullptr, S("DESCRICAO_SITUACAO_APROVACAO")));
    Label36 = new Label(pnlSituacaoAprovacao, QStringLiteral("Label36"), S("Aprovação"));
    pnlSituacaoAprovacao->setAutoFillBackground(true);
    pnlSituacaoAprovacao->AddRow(Linha(pnlSituacaoAprovacao, {Label36, DBText_DESCRICAO_SITUACAO}));
    pnlSituacaoAprovacao->setVisible(false);
    Client()->AddRow(pnlSituacaoAprovacao);

    // --- Header: the code fields, each with its look-up button and name ---
    Panel1 = new Panel(Client(), QStringLiteral("Panel1"));
    Client()->AddRow(Panel1);
    // The labels and the stored values are parallel lists that depend on the configuration. Later
    // rules test the position of the chosen option (0, 1, 2), while the ORIGEM column receives the
    // value at that position.
    const TituloReceberDetalhe::OpcoesOrigem origens = TituloReceberDetalhe::Origens(configuracao("utiliza_academico") == 1);
    AdrockDBRadioGroup1 = new DBRadioGroup(Panel1, QStringLiteral("AdrockDBRadioGroup1"), S("Origem"), origens.Rotulos,
                                           nullptr, S("ORIGEM"), origens.Valores);
    auto *campos = new Panel(Panel1, QStringLiteral("PanelCabecalho"));
    Panel1->AddRow(Linha(Panel1, {campos, AdrockDBRadioGroup1}));
    // Builds one code field with its description and look-up button. The field is returned and the
    // button comes back through b, under a fixed object name of its own.
    const auto codigo = [campos](const char *nome, const char *rotulo, const char *coluna, const char *descricao,
                                 const char *botao, SpeedButton *&b) {
        DBEdit *e = Codigo(campos, S(nome), S(rotulo), S(coluna), S(descricao));
        b = BotaoDePesquisa(e);
        b->setObjectName(S(botao));
        return e;
    };
    DBText_Chave = SoLeitura(Campo(campos, S("DBText_Chave"), S("Chave"), S("CHAVE")));
    DBEdit_Empresa = codigo("DBEdit_Empresa", "Empresa", "CODIGO_EMPRESA", "RAZAO_SOCIAL_EMPRESA", "b_empresa", b_empresa);
    DBEdit_EmpresaLocal = codigo("DBEdit_EmpresaLocal", "Local", "CODIGO_EMPRESA_LOCAL", "RAZAO_SOCIAL_EMPRESA_ORIGEM",
                                 "b_Local", b_Local);
    DBEdit_Especie = codigo("DBEdit_Especie", "Espécie", "CODIGO_ESPECIE", "DESCRICAO_ESPECIE_TITULO", "B_Especie", B_Especie);
    DBEdit_Numero = Campo(campos, S("DBEdit_Numero"), S("Número"), S("NUMERO_TITULO"));
    DBEdit_Cliente = codigo("DBEdit_Cliente", "Cliente", "CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "b_cliente", b_cliente);
    lbl_CNPJ = new Label(campos, QStringLiteral("lbl_CNPJ"), QString());
    campos->AddRow(S("CNPJ"), lbl_CNPJ);
    DBEdit_Cedente = codigo("DBEdit_Cedente", "Cedente", "CODIGO_CEDENTE", "RAZAO_SOCIAL_CEDENTE", "btnCedente", btnCedente);
    DBEdit_Emitente = codigo("DBEdit_Emitente", "Emitente", "CODIGO_CLIENTE_EMITENTE", "EMITENTE", "b_emitente", b_emitente);
    DBEdit_Representante = codigo("DBEdit_Representante", "Agente", "CODIGO_REPRESENTANTE", "RAZAO_SOCIAL_REPRESENTANTE",
                                  "b_representante", b_representante);
    DBEdit_Empenho = codigo("DBEdit_Empenho", "Empenho", "CODIGO_EMPENHO", "DESCRICAO_EMPENHO", "b_empenho", b_empenho);
    // A code field sits in a row widget together with its button, and the label belongs to that
    // row, so the search uses the parent and not the field itself. Hiding that parent hides the
    // whole row.
    lbl_Empenho = RotuloDe(campos, DBEdit_Empenho->parentWidget());
    DBEdit_ObjetoCusto = codigo("DBEdit_ObjetoCusto", "Objeto Custo", "CODIGO_OBJETO_CUSTO", "DESCRICAO_OBJETO_CUSTO",
                                "b_objeto_custo", b_objeto_custo);
    DBEdit_ObjetoCusto_Descricao = campos->findChild<DBEdit *>(QStringLiteral("DBEdit_ObjetoCusto_Descricao"));
    lbl_ObjetoCusto = RotuloDe(campos, DBEdit_ObjetoCusto->parentWidget());
    DBEdit_EspecieCobranca = codigo("DBEdit_EspecieCobranca", "Espécie Cobrança", "ID_ESPECIE_COBRANCA",
                                    "DESCRICAO_ESPECIE_COBRANCA", "b_Especie_Cobranca", b_Especie_Cobranca);
    DBEdit_Banco = codigo("DBEdit_Banco", "Banco", "CODIGO_BANCO", "NOME_BANCO", "b_banco", b_banco);
    DBEdit_Conta = codigo("DBEdit_Conta", "Conta Corrente", "NUMERO_CONTA", "NOME_CONTA_CORRENTE", "b_conta_corrente",
                          b_conta_corrente);
    DBEdit_Conta_Descricao = campos->findChild<DBEdit *>(QStringLiteral("DBEdit_Conta_Descricao"));
    lbl_Conta = RotuloDe(campos, DBEdit_Conta->parentWidget());
    lbl_DocumentoOrigem = new Label(campos, QStringLiteral("lbl_DocumentoOrigem"), S("Documento Origem"));
    DBText_DocumentoOrigem = new Label(campos, QStringLiteral("DBText_DocumentoOrigem"), QString());
    campos->AddRow(Linha(campos, {lbl_DocumentoOrigem, DBText_DocumentoOrigem}));
    lbl_DocumentoOrigem->setVisible(false);
    DBText_DocumentoOrigem->setVisible(false);
    // The cost object starts hidden and is shown by EmpresaExit once a company's parameters
    // require it. The label may be null, hence the test.
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit_ObjetoCusto->parentWidget(), lbl_ObjetoCusto})
        if (w)
            w->setVisible(false);

    Panel8 = new Panel(Panel1, QStringLiteral("Panel8"));
    SoLeitura(Codigo(Panel8, S("DBEdit_BancoCorrespondente"), S("Banco Correspondente"), S("BANCO_CORRESPONDENTE"),
                     S("NOME_BANCO_CORRESPONDENTE")));
    SoLeitura(Codigo(Panel8, S("DBEdit_ContaCorrespondente"), S("Conta Correspondente"), S("NUMERO_CONTA_CORRES"),
                     S("NOME_CONTA_CORRES")));
    Panel1->AddRow(Panel8);
    // Shown later, when the title has a SEQ_CONTA_CORRESPONDENTE; both FormShow and
    // ValidaContaCorrente decide it from that column.
    Panel8->setVisible(false);
    GroupBoxUsuarios = Construtores::Grupo(Panel1, S("Usuários"));
    GroupBoxUsuarios->setObjectName(QStringLiteral("GroupBoxUsuarios"));
    for (const auto &[rotulo, usuario, data] : {std::tuple{"Criação", "USUARIO_CRIACAO", "DATA_CRIACAO"},
                                                std::tuple{"Aprovação", "USUARIO_APROVA", "DATA_APROVA"}})
        GroupBoxUsuarios->AddRow(S(rotulo), Linha(GroupBoxUsuarios, {SoLeitura(new DBEdit(GroupBoxUsuarios, S(usuario), nullptr, S(usuario))),
                                                                     SoLeitura(new DBEdit(GroupBoxUsuarios, S(data), nullptr, S(data)))}));

    // --- Tabs, in their order ---
    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    // The order of these calls is the order of the tabs. Code that shows or hides a tab asks
    // indexOf for its page, so it does not depend on the position.
    TabSheet1 = PageControl1->AddSheet(QStringLiteral("TabSheet1"), S("Documento"));
    TabSheet5 = PageControl1->AddSheet(QStringLiteral("TabSheet5"), S("Instruções"));
    TabBoleto = PageControl1->AddSheet(QStringLiteral("TabBoleto"), S("Boleto"));
    TabSheet4 = PageControl1->AddSheet(QStringLiteral("TabSheet4"), S("Negociação"));
    TabSheet2 = PageControl1->AddSheet(QStringLiteral("TabSheet2"), S("Histórico Recebimento"));
    TabConversao = PageControl1->AddSheet(QStringLiteral("TabConversao"), S("Conversão"));
    TabSerasa = PageControl1->AddSheet(QStringLiteral("TabSerasa"), S("Serasa/PEFIN"));
    TabSheet7 = PageControl1->AddSheet(QStringLiteral("TabSheet7"), S("Lucros e Perdas"));
    TabSheet3 = PageControl1->AddSheet(QStringLiteral("TabSheet3"), S("Observações"));
    TabSheet6 = PageControl1->AddSheet(QStringLiteral("TabSheet6"), S("Comentários"));
    TabSheet8 = PageControl1->AddSheet(QStringLiteral("TabSheet8"), S("Comissão"));
    TabSheet9 = PageControl1->AddSheet(QStringLiteral("TabSheet9"), S("Hist. Cancelamento Baixa"));
    // "Lucros e Perdas": the index the open value is converted by.
    DBEdit_IndiceLucroPerda = Campo(static_cast<Panel *>(TabSheet7), S("DBEdit_IndiceLucroPerda"), S("Índice"),
                                    S("CODIGO_INDICE_LUCRO_PERDA"));
    // Read-only because IndiceLucroPerdaExit calculates it from the index above.
    DBEdit_ValorLucroPerda = SoLeitura(Campo<DBCurrencyEdit>(static_cast<Panel *>(TabSheet7), S("DBEdit_ValorLucroPerda"),
                                                             S("Valor"), S("VALOR_LUCRO_PERDA")));
    DBEdit_IndiceLucroPerda->OnExit = [this](QObject *) { IndiceLucroPerdaExit(); };

    // --- "Documento": dates and values on the left, currency and invoice on the right ---
    auto *esquerda = new Panel(TabSheet1, QStringLiteral("PanelDocumento1"));
    auto *direita = new Panel(TabSheet1, QStringLiteral("PanelDocumento2"));
    TabSheet1->AddRow(Linha(TabSheet1, {esquerda, direita}));
    // Places a small read-only currency sign beside an amount. Each sign is also kept in
    // CifrasMoedaNacional, so that they can be handled together when the currency changes.
    const auto cifra = [this](QWidget *pai, QWidget *campo) {
        auto *c = SoLeitura(new DBEdit(pai, campo->objectName() + QStringLiteral("_Cifra"), nullptr, S("CIFRA_MOEDA_NACIONAL")));
        c->setMaximumWidth(40);
        CifrasMoedaNacional.push_back(c);
        return Linha(pai, {campo, c});
    };
    // It captures the local panel and the helper above by reference, which works because it is
    // called during construction and never stored.
    const auto valor = [&](const char *nome, const char *rotulo, const char *coluna) {
        auto *e = new DBCurrencyEdit(esquerda, S(nome), nullptr, S(coluna));
        esquerda->AddRow(S(rotulo), cifra(esquerda, e));
        return e;
    };
    DBEdit_DataEmissao = Campo<DBDateEdit>(esquerda, S("DBEdit_DataEmissao"), S("Emissão"), S("DATA_EMISSAO"));
    lbl_Emissao = RotuloDe(esquerda, DBEdit_DataEmissao);
    DBEdit_VencimentoOriginal = Campo<DBDateEdit>(esquerda, S("DBEdit_VencimentoOriginal"), S("Vencimento Original"),
                                                  S("DATA_VENCIMENTO_ORIGINAL"));
    DBEdit_Vencimento = Campo<DBDateEdit>(esquerda, S("DBEdit_Vencimento"), S("Vencimento"), S("DATA_VENCIMENTO"));
    DBEdit_Valor = valor("DBEdit_Valor", "Valor", "VALOR");
    DBEdit_Multa = valor("DBEdit_Multa", "Multa", "MULTA");
    DBEdit_Mora = valor("DBEdit_Mora", "Mora Diária", "MORA_DIARIA");
    DBEdit_Mora->DisplayFormat = QStringLiteral("#,##0.0000");
    // The discount is a percentage with a limit date. The two fields share a row and a rule:
    // DescontoEnter opens the date and DescontoExit locks it again when there is no discount.
    DBEdit_Desconto = new DBCurrencyEdit(esquerda, QStringLiteral("DBEdit_Desconto"), nullptr, S("DESCONTO"));
    DBEdit_DataDesconto = new DBDateEdit(esquerda, QStringLiteral("DBEdit_DataDesconto"), nullptr, S("DATA_DESCONTO"));
    esquerda->AddRow(S("Desconto"), Linha(esquerda, {DBEdit_Desconto, new QLabel(S("%  até")), DBEdit_DataDesconto}));
    DBEdit_Abatimento = SoLeitura(valor("DBEdit_Abatimento", "Abatimento", "ABATIMENTO"));
    DBEdit_Despesas = valor("DBEdit_Despesas", "Despesas", "DESPESAS");
    DBEdit_NumeroBanco = Campo(esquerda, S("DBEdit_NumeroBanco"), S("Nº Título Banco"), S("NUMERO_TITULO_BANCO"));
    DBEdit_NumeroBanco->setEnabled(false);
    DBEdit_NumeroCorrespondente = SoLeitura(Campo(esquerda, S("DBEdit_NumeroCorrespondente"),
                                                  S("Nº Título Banco Correspondente"), S("NOSSO_NUMERO_BCOCORRESPONDENTE")));
    DBEdit_Moeda = Codigo(direita, S("DBEdit_Moeda"), S("Moeda"), S("CODIGO_INDICE"), S("DESCRICAO_INDICE"));
    b_indice = BotaoDePesquisa(DBEdit_Moeda);
    b_indice->setObjectName(QStringLiteral("b_indice"));
    DBEdit_ValorAtualizado = SoLeitura(Campo<DBCurrencyEdit>(direita, S("DBEdit_ValorAtualizado"), S("Valor Atualizado"),
                                                                S("VALOR_ATUALIZADO")));
    lbl_CotacaoDia = new Label(direita, QStringLiteral("lbl_CotacaoDia"), S("Cotação Dia"));
    DBText_CotacaoDia = SoLeitura(new DBEdit(direita, QStringLiteral("DBText_CotacaoDia"), nullptr, S("COTACAO_DIA")));
    direita->AddRow(Linha(direita, {lbl_CotacaoDia, DBText_CotacaoDia}));
    lbl_CotacaoDia->setVisible(false);
    DBText_CotacaoDia->setVisible(false);
    DBText_CotacaoEmissao = SoLeitura(Campo(direita, S("DBText_CotacaoEmissao"), S("Cotação Dia Emissão"), S("COTACAO_EMISSAO")));
    pnlFechamentoCambio = Construtores::Grupo(direita, S("Fechamento Câmbio"));
    pnlFechamentoCambio->setObjectName(QStringLiteral("pnlFechamentoCambio"));
    DBEdit_DataFechamento = Campo<DBDateEdit>(pnlFechamentoCambio, S("DBEdit_DataFechamento"), S("Data"), S("DATA_FECHAMENTO_CAMBIO"));
    DBEdit_ValorFechamento = Campo<DBCurrencyEdit>(pnlFechamentoCambio, S("DBEdit_ValorFechamento"), S("Valor"),
                                                   S("VALOR_FECHAMENTO_CAMBIO"));
    DBEdit_ValorFechamento->DisplayFormat = QStringLiteral("#,##0.0000");
    DBEdit_NotaSaida = SoLeitura(new DBEdit(direita, QStringLiteral("DBEdit_NotaSaida"), nullptr, S("NOTA_SAIDA")));
    DBEdit_EspecieNota = SoLeitura(new DBEdit(direita, QStringLiteral("DBEdit_EspecieNota"), nullptr, S("ESPECIE_NOTA")));
    DBEdit_SerieNota = SoLeitura(new DBEdit(direita, QStringLiteral("DBEdit_SerieNota"), nullptr, S("SERIE_NOTA")));
    direita->AddRow(S("Nota Saída"), Linha(direita, {DBEdit_NotaSaida, new QLabel(S("Espécie")), DBEdit_EspecieNota,
                                                     new QLabel(S("Série")), DBEdit_SerieNota}));
    DBEdit_DataBaixaPerda = Campo<DBDateEdit>(direita, S("DBEdit_DataBaixaPerda"), S("Data Baixa Perda"), S("DATA_BAIXA_PERDA"));
    DBMemo_Observacao = Campo<DBMemo>(static_cast<Panel *>(TabSheet1), S("DBMemo_Observacao"), S("Observação"), S("OBSERVACAO"));
    LimitaTexto(DBMemo_Observacao, 1024);
    DBMemo_Observacao->setMaximumHeight(60);

    // --- Datasets ---
    const auto consulta = [this](const char *nome, const char *sql) {
        auto *q = new Query(QStringLiteral("Data_Base"), this);
        q->setObjectName(S(nome));
        q->SQL.SetText(S(sql));
        return q;
    };
    // The columns the window reads, by name: the parameters row holds a
    // password no product login reads.
    Q_Parametro = consulta("Q_Parametro", "select * from (select p.codigo_especie_cobranca, p.obrigatorio_objeto_custo, "
                                          "p.obrig_aprov_receber_manuais from kavro_fin.parametros p "
                                          "where p.codigo_empresa = :codigo_empresa) x");
    Q_DocumentoOrigem = consulta("Q_DocumentoOrigem", TituloReceberDetalheSQL::DocumentoOrigem);
    Q_Historico = consulta("Q_Historico", TituloReceberDetalheSQL::Recebimentos);
    qryTituloReceberBoleto = consulta("qryTituloReceberBoleto", ""); // its text: montaBoletos

    montaInstrucoes();
    montaAbas();
    montaNegociacao();
    montaAprovacao();
    montaResumo();
    montaBoletos();

    // --- Groups of the lock table ---
    grupos_ = {
        {G::Empresa, {DBEdit_Empresa, b_empresa}},
        {G::Especie, {DBEdit_Especie, B_Especie}},
        {G::Numero, {DBEdit_Numero}},
        {G::Cliente, {DBEdit_Cliente, b_cliente}},
        {G::Agente, {DBEdit_Representante, b_representante}},
        {G::Empenho, {DBEdit_Empenho, b_empenho}},
        {G::ObjetoCusto, {DBEdit_ObjetoCusto, b_objeto_custo}},
        {G::EspecieCobranca, {DBEdit_EspecieCobranca, b_Especie_Cobranca}},
        {G::Banco, {DBEdit_Banco, b_banco}},
        {G::Moeda, {DBEdit_Moeda, b_indice}},
        {G::Valor, {DBEdit_Valor}},
        {G::Multa, {DBEdit_Multa}},
        {G::Mora, {DBEdit_Mora}},
        {G::Desconto, {DBEdit_Desconto}},
        {G::Despesas, {DBEdit_Despesas}},
        {G::Datas, {DBEdit_DataEmissao, DBEdit_VencimentoOriginal, DBEdit_Vencimento}},
    };

    // --- Handlers ---
    const auto liga = [this](DBEdit *e, SpeedButton *b, void (TF_Titulo_Receber_Novo_Detalhe::*saida)(),
                             const char *sql, int resultado, bool porPalavra) {
        // The exit rule travels as a member pointer, so the same function serves leaving the field
        // and picking a value in its look-up.
        e->OnExit = [this, saida](QObject *) { (this->*saida)(); };
        // The button is linked here only when it comes with a fixed statement. The agent and the
        // budget account pass null because their statements depend on settings or on the title,
        // and are built at each click below.
        if (b && sql)
            b->OnClick = [this, e, saida, sql, resultado, porPalavra](QObject *) {
                pesquisa(e, S(sql), resultado, porPalavra, saida);
            };
    };
    liga(DBEdit_Cliente, b_cliente, &TF_Titulo_Receber_Novo_Detalhe::ClienteExit, PesquisaCliente, 2, true);
    liga(DBEdit_Cedente, btnCedente, &TF_Titulo_Receber_Novo_Detalhe::CedenteExit, PesquisaCliente, 2, true);
    liga(DBEdit_Emitente, b_emitente, &TF_Titulo_Receber_Novo_Detalhe::EmitenteExit, PesquisaEmitente, 2, true);
    liga(DBEdit_Representante, b_representante, &TF_Titulo_Receber_Novo_Detalhe::RepresentanteExit, nullptr, 2, true);
    liga(DBEdit_Empresa, b_empresa, &TF_Titulo_Receber_Novo_Detalhe::EmpresaExit, PesquisaEmpresa, 2, true);
    liga(DBEdit_EmpresaLocal, b_Local, &TF_Titulo_Receber_Novo_Detalhe::EmpresaLocalExit, PesquisaEmpresa, 2, true);
    liga(DBEdit_Especie, B_Especie, &TF_Titulo_Receber_Novo_Detalhe::EspecieExit, PesquisaEspecie, 2, false);
    liga(DBEdit_Empenho, b_empenho, &TF_Titulo_Receber_Novo_Detalhe::EmpenhoExit, nullptr, 2, true);
    liga(DBEdit_ObjetoCusto, nullptr, &TF_Titulo_Receber_Novo_Detalhe::ObjetoCustoExit, nullptr, 0, false);
    b_objeto_custo->OnClick = [this](QObject *) { b_objeto_custoClick(); };
    liga(DBEdit_EspecieCobranca, b_Especie_Cobranca, &TF_Titulo_Receber_Novo_Detalhe::EspecieCobrancaExit,
         PesquisaEspecieCobranca, 1, true);
    liga(DBEdit_Banco, b_banco, &TF_Titulo_Receber_Novo_Detalhe::BancoExit, PesquisaBanco, 2, true);
    liga(DBEdit_Moeda, b_indice, &TF_Titulo_Receber_Novo_Detalhe::MoedaExit, PesquisaIndice, 2, false);
    liga(DBEdit_Conta, nullptr, &TF_Titulo_Receber_Novo_Detalhe::ContaExit, nullptr, 0, false);
    DBEdit_Banco->OnEnter = [this](QObject *) { BancoEnter(); };
    DBEdit_Conta->OnEnter = nullptr;
    // Qt emits textEdited for typing but not for text set by the program. An account number filled
    // in by a bank or look-up rule therefore does not mark the account as needing a search.
    connect(DBEdit_Conta, &QLineEdit::textEdited, this, [this] { ContaChange(); });
    b_conta_corrente->OnClick = [this](QObject *) { b_conta_correnteClick(); };
    // The statement is assembled at the click so that it follows the configuration. With the
    // filter on it gains :codigo_cliente, which pesquisa finds and binds to the title's customer.
    b_representante->OnClick = [this](QObject *) {
        QString sql = S(R"(SELECT V.RAZAO_SOCIAL "Razão Social", R.CODIGO_REPRESENTANTE "Código"
  FROM KAVRO_FIN.REPRESENTANTE R
  JOIN KAVRO_VEN.V_ENTIDADE V ON V.ID_ENTIDADE = R.ID_ENTIDADE
 WHERE V.RAZAO_SOCIAL LIKE :WordSearch)");
        if (configuracao("filtra_agente_titulo_receber") == 1)
            sql += S(R"(
   AND R.CODIGO_REPRESENTANTE IN (SELECT CR.CODIGO_REPRESENTANTE FROM KAVRO_FIN.CLIENTE_REPRESENTANTE CR
                                   WHERE CR.CODIGO_CLIENTE = :codigo_cliente))");
        pesquisa(DBEdit_Representante, sql + S("\n ORDER BY 1"), 2, true, &TF_Titulo_Receber_Novo_Detalhe::RepresentanteExit);
    };
    // Offers active financial accounts of groups R and I. With the unified chart of accounts, a
    // further condition ties them to the title's company, which may have changed since the last
    // click; hence the statement is built here.
    b_empenho->OnClick = [this](QObject *) {
        QString sql = S(R"(SELECT E.DESCRICAO "Descrição", E.CODIGO_EMPENHO "Código"
  FROM KAVRO_GER.EMPENHO E
  JOIN KAVRO_GER.GRUPO_EMPENHO G ON G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO
 WHERE E.ATIVO = 1
   AND E.TIPO_EMPENHO_FINANCEIRO = 1
   AND G.TIPO IN ('R', 'I')
   AND E.DESCRICAO LIKE :WordSearch)");
        if (plano_contas_unificado == 1)
            sql += S("\n   AND ") + CondicaoContaContabilVisivel(S("E.CODIGO_EMPENHO"), campo("CODIGO_EMPRESA").Value());
        pesquisa(DBEdit_Empenho, sql + S("\n ORDER BY 2"), 2, true, &TF_Titulo_Receber_Novo_Detalhe::EmpenhoExit);
    };
    DBEdit_Valor->OnExit = [this](QObject *) { ValorExit(); };
    DBEdit_Desconto->OnEnter = [this](QObject *) { DescontoEnter(); };
    DBEdit_Desconto->OnExit = [this](QObject *) { DescontoExit(); };
    DBEdit_ValorFechamento->OnExit = [this](QObject *) { DescontoExit(); };
    DBEdit_VencimentoOriginal->OnExit = [this](QObject *) { VencimentoOriginalExit(); };
    AdrockDBRadioGroup1->OnClick = [this](QObject *) { OrigemChange(); };
    b_parcela->OnClick = [this](QObject *s) { b_parcelaClick(s); };
    // Observation lines still pending (a new title's, or those typed before
    // another save of the title: the close question, "Novo", the save before
    // an instruction) are written with the title.
    OnCommit = [this](int Operacao) {
        // ApplyUpdates sends the lines but leaves them in the cache. Grava calls CommitUpdates
        // only after the inherited save has returned, so a save that fails keeps the lines
        // pending.
        if (Operacao == 0 && Q_Observacao->Active() && Q_Observacao->UpdatesPending())
            Q_Observacao->ApplyUpdates();
    };
}

// --- Life of the window --------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::FormCreate(QObject *Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    // Each window is stored twice: in the global that other code uses and in a member that
    // remembers the one created here. FormDestroy compares the two before it clears the global.
    F_Titulo_Receber_Novo_Detalhe_Instrucao = F_Instrucao =
        Form::CreateForm<TF_Titulo_Receber_Novo_Detalhe_Instrucao>(this);
    F_GerarParcelasContasReceber = F_Parcelas = Form::CreateForm<TF_GerarParcelasContasReceber>(this);
    F_Acompanhamento_Titulo_Receber = F_Acompanhamento = Form::CreateForm<TF_Acompanhamento_Titulo_Receber>(this);
    ImpressaoBoletoPelaTelaTituloReceber = false;
    vErroHomologacao = false;
    plano_contas_unificado = configuracao("plano_contas_unificado");
    JanelaDetalheTituloReceber = this;
}

void TF_Titulo_Receber_Novo_Detalhe::FormDestroy(QObject *Sender)
{
    // The global is cleared only if it still points here; another detail window created in the
    // meantime may have taken it over.
    if (JanelaDetalheTituloReceber == this)
        JanelaDetalheTituloReceber = nullptr;
    // The owned windows go with this one (Qt frees them); their globals are cleared.
    if (F_Titulo_Receber_Novo_Detalhe_Instrucao == F_Instrucao)
        F_Titulo_Receber_Novo_Detalhe_Instrucao = nullptr;
    if (F_GerarParcelasContasReceber == F_Parcelas)
        F_GerarParcelasContasReceber = nullptr;
    if (F_Acompanhamento_Titulo_Receber == F_Acompanhamento)
        F_Acompanhamento_Titulo_Receber = nullptr;
    F_Acompanhamento = nullptr;
    F_Instrucao = nullptr;
    F_Parcelas = nullptr;
    TF_DetailGrid2::FormDestroy(Sender);
}

// The single way to the title's row. Without a dataset it throws a readable error, so campo() and
// the rules built on it never dereference a null pointer.
DataSet &TF_Titulo_Receber_Novo_Detalhe::titulo() const
{
    if (!MainTable)
        throw Exception(S("Título a receber não informado"));
    return *MainTable;
}

Field &TF_Titulo_Receber_Novo_Detalhe::campo(const char *Coluna) const { return titulo().FieldByName(S(Coluna)); }

// The guard used before writing columns: it holds in the Edit and Insert states and is false
// without a dataset. Rules that must write outside these states call Edit themselves.
bool TF_Titulo_Receber_Novo_Detalhe::editando() const
{
    return MainTable && (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert);
}

bool TF_Titulo_Receber_Novo_Detalhe::ModoDevolucao() const
{
    return AssistenteDevolucaoTituloReceber && AssistenteDevolucaoTituloReceber->titulo_devolucao;
}

void TF_Titulo_Receber_Novo_Detalhe::LigaGrupo(G Grupo, bool Liga)
{
    // Indexing a map adds an empty entry for an unknown group, so switching a group without
    // controls does nothing.
    for (QWidget *w : grupos_[Grupo]) {
        // Edit controls are switched through HabilitaEdicaoCampo as well as enabled or disabled,
        // while look-up buttons have just the enabled state.
        if (dynamic_cast<EditEvents *>(w))
            HabilitaEdicaoCampo(w, Liga);
        w->setEnabled(Liga);
    }
}

// A group counts as on when each of its controls is enabled and none of its line edits is
// read-only. A bank field that can be typed in beside a disabled button gives false, and so does a
// group missing from the map.
bool TF_Titulo_Receber_Novo_Detalhe::GrupoLigado(G Grupo) const
{
    const auto it = grupos_.find(Grupo);
    if (it == grupos_.end())
        return false;
    for (QWidget *w : it->second) {
        if (!w->isEnabled())
            return false;
        if (auto *e = qobject_cast<QLineEdit *>(w); e && e->isReadOnly())
            return false;
    }
    return true;
}

// Gathers the facts about the title into one structure and applies the group and state pairs that
// BloqueiosDoTitulo returns. The parameters must be open for the title's company beforehand, and
// field exceptions belong after this call, or it would overwrite them.
void TF_Titulo_Receber_Novo_Detalhe::aplicaBloqueios()
{
    DataSet &t = titulo();
    TituloReceberDetalhe::SituacaoTitulo s;
    s.Inserindo = t.State() == DataSetState::Insert;
    s.Origem = campo("ORIGEM").AsString();
    s.AlterarTitulo = RetornaValorCampo(S("KAVRO_RH.FUNCIONARIO"), S("ALTERAR_TITULO"), S("USERNAME"), QString(),
                                        RetornaUsuario().trimmed())
                          .toString() == QLatin1String("1");
    s.Replicacao = configuracao("utiliza_replicacao_dados") == 1;
    // Needs a parameters row: a closed or empty query gives false, and a row whose default
    // collection species is 0 gives true.
    s.SemEspeciePadrao = Q_Parametro->Active() && !Q_Parametro->IsEmpty() &&
                         Q_Parametro->FieldByName(S("CODIGO_ESPECIE_COBRANCA")).AsFloat() == 0;
    // Takes all three together: origin "F", an integration date and a legacy record number. With
    // one of them missing the title is not treated as integrated.
    s.IntegradoLegado = s.Origem == QLatin1String("F") && !campo("DATA_INTEGRACAO").IsNull() &&
                        !campo("NUMERO_RECNO_DATAFLEX").IsNull();
    s.Manual = campo("MANUAL").AsInteger() == 1;
    s.SituacaoAprovacao = campo("SITUACAO_APROVACAO").AsString();
    for (const auto &[g, liga] : TituloReceberDetalhe::BloqueiosDoTitulo(s))
        LigaGrupo(g, liga);
}

Variant TF_Titulo_Receber_Novo_Detalhe::DescontoAbatimentoBoleto(double CodigoEmpresa)
{
    return ValorSQL("SELECT DESCONTO_ABATIMENTO_BOLETO FROM KAVRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :empresa",
                    {{"empresa", Variant(CodigoEmpresa)}});
}

void TF_Titulo_Receber_Novo_Detalhe::ReabreBoletosTitulo()
{
    qryTituloReceberBoleto->Close();
    qryTituloReceberBoleto->ParamByName(S("chave")).SetValue(campo("CHAVE").Value());
    qryTituloReceberBoleto->Open();
}

void TF_Titulo_Receber_Novo_Detalhe::reabreDadosDasAbas()
{
    const Variant chave = campo("CHAVE").Value();
    // These queries share the parameter name chave and are closed before it changes, so no tab
    // keeps rows of the previous title. The observations follow separately because their parameter
    // is called SEQUENCIAL.
    for (Query *q : {Q_Historico, Q_Instrucao, qryTituloReceberBoleto, Q_Comentario, Q_Comissao, Q_HistCancelamentoBaixa}) {
        q->Close();
        q->ParamByName(S("chave")).SetValue(chave);
        q->Open();
    }
    Q_Observacao->Close();
    Q_Observacao->ParamByName(S("SEQUENCIAL")).SetValue(chave);
    Q_Observacao->Open();
    AbreBordero();
    AbreResumo();
}

// The line being typed is posted; a line without day or value drops itself
// (an empty grid gets an empty line for the moment, which goes the same way).
void TF_Titulo_Receber_Novo_Detalhe::PostaObservacoes()
{
    if (!Q_Observacao->Active())
        return;
    Q_Observacao->Edit();
    Q_Observacao->Post();
}

// Written lines leave the cache, so a second save does not write them again.
void TF_Titulo_Receber_Novo_Detalhe::GravaObservacoes()
{
    if (!Q_Observacao->Active() || !Q_Observacao->UpdatesPending())
        return;
    // If the write throws, CommitUpdates is not reached and the lines stay pending for the next
    // attempt.
    Q_Observacao->ApplyUpdates();
    Q_Observacao->CommitUpdates();
}

// The title's save also writes the observation lines left in the grid.
void TF_Titulo_Receber_Novo_Detalhe::Grava()
{
    TF_DetailGrid2::Grava();
    if (Q_Observacao->Active())
        Q_Observacao->CommitUpdates();
}

// Runs when the window is shown, and is also called by the list's batch with
// ImpressaoBoletoPelaTelaTituloReceber on, which leaves out the inherited part and the focusing.
// The order is part of the rules: parameters and tab data first, then the general locks, then the
// exceptions that override them.
void TF_Titulo_Receber_Novo_Detalhe::FormShow(QObject *Sender)
{
    // The late-interest and fine rates start at zero and stay so until EspecieCobrancaExit reads
    // them from a collection species; ValorExit calculates with them.
    PesquisarConta = false;
    mora = 0;
    multa = 0;
    plano_contas_unificado = configuracao("plano_contas_unificado");
    nUtilizaEmpresaLocal = configuracao("utiliza_empresa_local");
    if (lbl_Empenho)
        lbl_Empenho->setText(plano_contas_unificado == 1 ? S("Conta Contábil") : S("Empenho"));
    DataSet &t = titulo();
    Q_DocumentoOrigem->Close();
    Q_DocumentoOrigem->ParamByName(S("chave")).SetValue(campo("CHAVE").Value());
    Q_DocumentoOrigem->Open();
    DBText_DocumentoOrigem->SetCaption(Q_DocumentoOrigem->Fields(0).AsString());
    AbreParametros(campo("CODIGO_EMPRESA").Value());
    // A company whose default collection species is 0 sees the issue date labelled as the movement
    // date.
    if (lbl_Emissao)
        lbl_Emissao->setText(!Q_Parametro->IsEmpty() && Q_Parametro->FieldByName(S("CODIGO_ESPECIE_COBRANCA")).AsFloat() == 0
                                 ? S("Movimento")
                                 : S("Emissão"));
    FirstTabField = DBEdit_EmpresaLocal;
    if (!ImpressaoBoletoPelaTelaTituloReceber)
        TF_DetailGrid2::FormShow(Sender);
    // Applying the ledger account to a stored title can put it into edit mode, because
    // verifica_conta_contabil calls Edit when needed.
    if (t.State() != DataSetState::Insert && plano_contas_unificado == 1 && !vazio(campo("CODIGO_EMPENHO")))
        verifica_conta_contabil(campo("CODIGO_EMPENHO").AsString());
    Panel8->setVisible(!campo("SEQ_CONTA_CORRESPONDENTE").IsNull());
    reabreDadosDasAbas();
    MostraPaineisMoeda();
    // The negotiation tab appears only for a title that belongs to a borderô; a null answer means
    // that no such row was found.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet4),
                                !ValorSQL(BorderoDoTitulo, {{"chave", campo("CHAVE").Value()}}).isNull());
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet3), configuracao("codigo_cooperativa") > 0);
    const Variant cgc = RetornaValorCampo(S("KAVRO_FIN.CLIENTE"), S("CGC"), S("CODIGO_CLIENTE"), QString(),
                                          campo("CODIGO_CLIENTE").Value());
    lbl_CNPJ->SetCaption(cgc.isNull() ? QString() : cgc.toString());

    PageControl1->SetActivePage(TabSheet1);
    if (!vazio(campo("CODIGO_EMPENHO")))
        EmpenhoExit();
    // Entering before leaving makes the old and the new bank equal, so BancoExit refreshes the
    // bank's name without replacing the title's account. For bank 10 both numbers are 10 and the
    // default account is not looked up.
    BancoEnter();
    BancoExit();
    EmpresaExit();
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet7), configuracao("controla_lucro_perda") == 1);

    // The discount of a title an instruction changed stays.
    HabilitaDesconto(!PossuiInstrucaoAlteracao(S("T")));
    DescontoExit();

    aplicaBloqueios();
    const QString origem = campo("ORIGEM").AsString();
    // For origin "D" the bank follows the collection species: type "CO" without a correspondent
    // bank locks it, and other cases open it. This comes after aplicaBloqueios because it
    // overrides that result.
    if (origem == QLatin1String("D") && !vazio(campo("ID_ESPECIE_COBRANCA"))) {
        const bool daEspecie = campo("TIPO_COBRANCA").AsString() == QLatin1String("CO") && vazio(campo("BANCO_CORRESPONDENTE"));
        LigaGrupo(G::Banco, !daEspecie);
    }
    // Both flags describe what happened during this showing. FormClose reads them to decide
    // whether the list must be searched again.
    gerou_parcela = 0;
    gerou_abatimento_integral = 0;
    // Under this calculation method an integrated title has its number opened again, whatever the
    // general locks decided above.
    if (RetornaConfiguracao(S("calculo_faturamento")).toString() == QLatin1String("METODO_C")) {
        const bool integrado = !campo("NUMERO_RECNO_DATAFLEX").IsNull() ||
                               (!campo("DATA_INTEGRACAO").IsNull() && origem == QLatin1String("F"));
        if (integrado)
            LigaGrupo(G::Numero, true);
    }
    if (AdrockDBRadioGroup1->ItemIndex() == 0) {
        const bool emitente = configuracao("utiliza_emitente_titulo") != 0;
        DBEdit_Emitente->setEnabled(emitente);
        b_emitente->setEnabled(emitente);
    }
    const bool contaVisivel = configuracao("conta_corrente_titulo_receber") == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit_Conta->parentWidget(), lbl_Conta})
        if (w)
            w->setVisible(contaVisivel);
    MoedaExit();
    // A title with receipts keeps its currency.
    if (b_indice->isEnabled())
        LigaGrupo(G::Moeda, Q_Historico->IsEmpty());
    EmpresaExit();
    // A stored title linked to an advance or reimbursement keeps its customer. The query returns 1
    // when such a link exists, so a null means the customer is left as the earlier locks set it.
    if (t.State() == DataSetState::Edit &&
        !ValorSQL("SELECT 1 FROM KAVRO_FIN.ADIANTAMENTO_RESARCIMENTO WHERE SEQUENCIAL_TITULO_RECEBER = :chave",
                  {{"chave", campo("CHAVE").Value()}})
             .isNull()) {
        HabilitaEdicaoCampo(DBEdit_Cliente, false);
        b_cliente->setEnabled(false);
    }
    // These are the values ValidaContaCorrente later compares with. They are taken after the bank
    // rules above have run, so that changes made by loading do not look like changes made by the
    // user.
    old_banco = campo("CODIGO_BANCO").Value();
    old_conta = campo("SEQUENCIAL_CONTA_CORRENTE").Value();
    HabilitaOpcoesOrigem(origem);
    HabilitaEmpresaLocal(!PossuiInstrucaoAlteracao(S("L")));
    if (!ImpressaoBoletoPelaTelaTituloReceber)
        focaPrimeiro();
    // A title born from a shipment keeps its origin, customer and companies.
    if (campo("SEQUENCIAL_ROMANEIO").AsFloat() > 0) {
        AdrockDBRadioGroup1->setEnabled(false);
        for (QWidget *w : std::initializer_list<QWidget *>{DBEdit_Cliente, b_cliente, DBEdit_EmpresaLocal, b_Local,
                                                            DBEdit_Empresa, b_empresa})
            w->setEnabled(false);
    }
    // The list window decides whether the issue date may change. Without that window the date is
    // locked.
    const bool emissao = F_Titulo_Receber_Novo && F_Titulo_Receber_Novo->habilitarDataEmissao(t);
    HabilitaEdicaoCampo(DBEdit_DataEmissao, emissao);
    DBEdit_DataEmissao->setEnabled(emissao);
    ConfiguraBotaoAprovacao();
}

// Goes through the fields in their reading order and stops at the first that can be focused and is
// not read-only. When none qualifies, the focus stays where it was.
void TF_Titulo_Receber_Novo_Detalhe::focaPrimeiro()
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             DBEdit_EmpresaLocal, DBEdit_Empresa, DBEdit_Especie, DBEdit_Numero, DBEdit_Cliente, DBEdit_Emitente,
             DBEdit_Representante, DBEdit_Empenho, DBEdit_ObjetoCusto, DBEdit_EspecieCobranca, DBEdit_Banco, DBEdit_Conta,
             DBEdit_NotaSaida, DBEdit_EspecieNota, DBEdit_SerieNota, DBEdit_Moeda, DBEdit_Valor, DBEdit_Multa, DBEdit_Mora}) {
        auto *e = qobject_cast<QLineEdit *>(w);
        if (podeFocar(w) && !(e && e->isReadOnly())) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TF_Titulo_Receber_Novo_Detalhe::HabilitaOpcoesOrigem(const QString &Origem)
{
    const bool inserindo = MainTable && MainTable->State() == DataSetState::Insert;
    // The answer has one entry per radio option, in the order of Values, so the same index serves
    // both.
    const std::vector<bool> livres = TituloReceberDetalhe::OrigensHabilitadas(AdrockDBRadioGroup1->Values, inserindo, Origem);
    for (int i = 0; i < int(livres.size()); ++i)
        AdrockDBRadioGroup1->SetItemEnabled(i, livres[size_t(i)]);
}

void TF_Titulo_Receber_Novo_Detalhe::FormClose(QObject *Sender, CloseAction &Action)
{
    // The return mode skips the inherited close handling. In normal use an Action of None means
    // that the window stays open, so the list must not be touched.
    if (!ModoDevolucao()) {
        TF_DetailGrid2::FormClose(Sender, Action);
        if (Action == CloseAction::None)
            return;
    }
    TF_Titulo_Receber_Novo *lista = F_Titulo_Receber_Novo;
    if (lista && gerou_abatimento_integral == 1)
        lista->B_Pesquisa->Click();
    // After instalments were generated the list is searched again by the title's number, with all
    // companies, open titles only and the first field and operator. Setting CHAVE to 0 lifts the
    // restriction to a single title.
    if (lista && gerou_parcela == 1) {
        // Changes still being edited are cancelled before the list's dataset is closed just below.
        if (editando())
            MainTable->Cancel();
        lista->Q_Titulo_Receber->Close();
        lista->Q_Titulo_Receber->ParamByName(S("CHAVE")).SetAsInteger(0);
        lista->SelecionaEmpresa(0);
        lista->CheckBox1->SetChecked(true);
        lista->CheckBox2->SetChecked(false);
        lista->CheckBox3->SetChecked(false);
        lista->ComboBox1->SetItemIndex(0);
        lista->ComboBox2->SetItemIndex(0);
        lista->Word_Search->SetText(numero);
        lista->B_Pesquisa->Click();
    }
    if (lista)
        lista->id_adiantamento_fornecedor = 0;
    RestauraLegendasMoeda();
}

void TF_Titulo_Receber_Novo_Detalhe::B_SairClick(QObject *Sender)
{
    if (ModoDevolucao()) {
        Close();
        return;
    }
    TF_DetailGrid2::B_SairClick(Sender);
}

void TF_Titulo_Receber_Novo_Detalhe::B_NovoClick(QObject *Sender)
{
    TF_DetailGrid2::B_NovoClick(Sender);
    lbl_CNPJ->SetCaption(QString());
    b_parcela->SetEnabled(true);
    // The rates of the previous title's species must not reach the new title's interest and fine.
    mora = 0;
    multa = 0;
    LigaGrupo(G::Empresa, true);
    if (F_Titulo_Receber_Novo)
        F_Titulo_Receber_Novo->id_adiantamento_fornecedor = 0;
}

// --- Saving and refreshing -------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::B_GravaClick(QObject *Sender)
{
    // What is still typed in the focused field reaches its column, its exit rule run.
    ExecutaOnExit();
    // The observation lines are written before the title, on their own, so a
    // title its posting rules refuse keeps them. A title not yet stored takes
    // them only after its own insert, since a line must name a stored title.
    const bool tituloArmazenado = titulo().State() != DataSetState::Insert;
    PostaObservacoes();
    if (tituloArmazenado)
        GravaObservacoes();
    if (ModoDevolucao()) {
        Query &t = *MainTable;
        // Post needs the Edit or Insert state, so a title merely being viewed is put into edit
        // first.
        if (!editando())
            t.Edit();
        try {
            t.Post();
            t.ApplyUpdates();
            // tituloArmazenado was read before Post, which ends the Insert state; testing the
            // state here would take a new title for a stored one and leave its lines unwritten.
            if (!tituloArmazenado)
                GravaObservacoes();
            t.CommitUpdates();
        } catch (...) {
            // Post may have succeeded before ApplyUpdates failed, leaving the row in Browse. It
            // goes back to edit so the user can correct it, and the error is passed on; the window
            // closes only after a complete save.
            if (t.State() == DataSetState::Browse)
                t.Edit();
            throw;
        }
        Close();
    } else {
        TF_DetailGrid2::B_GravaClick(Sender);
    }
    AplicaTravasDeInstrucao();
}

void TF_Titulo_Receber_Novo_Detalhe::AtualizaTituloReceber() { RecarregaTituloReceber(); }

// The title changed on the server (an instruction's save) is read back into
// the list's row as its stored state; the list's update statements are never
// touched and nothing is written.
void TF_Titulo_Receber_Novo_Detalhe::RecarregaTituloReceber()
{
    DataSet &t = titulo();
    // The window works on a title in edit mode, so that state is restored both after a good reload
    // and before an error is passed on.
    const auto volta = [&t] {
        if (t.State() == DataSetState::Browse)
            t.Edit();
    };
    try {
        TituloReceberDetalhe::RecarregaTitulo(t);
    } catch (...) {
        volta();
        throw;
    }
    volta();
}

void TF_Titulo_Receber_Novo_Detalhe::b_parcelaClick(QObject *)
{
    // The visible text is tested, not the column, so the check runs before anything is saved.
    if (DBEdit_Valor->Text().trimmed().isEmpty()) {
        Dialogs::MessageDlg(S("Valor deve ser digitado !"), MsgDlgType::Error, mbOK);
        if (podeFocar(DBEdit_Valor))
            DBEdit_Valor->setFocus();
        return;
    }
    // Saving comes first so that the key, original due date and value handed to the instalment
    // window are those of the saved title.
    if (editando())
        Grava();
    DataSet &t = titulo();
    F_Parcelas->Prepara(campo("CHAVE").AsFloat(), campo("DATA_VENCIMENTO_ORIGINAL").AsDateTime(), campo("VALOR").AsCurrency());
    F_Parcelas->ShowModal();
    // A zero means that no new title was produced, and the current one is shown again. Its key has
    // to be read before the dataset is closed below.
    double chave = F_Parcelas->v_new_sequencial;
    if (chave == 0)
        chave = campo("CHAVE").AsFloat();
    Query &q = *MainTable;
    q.Close();
    // Company 0 and all three status filters at "S" make sure the title is found by its key,
    // whatever its company or situation.
    q.ParamByName(S("empresa")).SetAsInteger(0);
    q.ParamByName(S("chave")).SetAsFloat(chave);
    for (const char *p : {"aberto", "liquidado", "vencido"})
        q.ParamByName(S(p)).SetAsString(S("S"));
    q.Open();
    t.Edit();
    PageControl1->SetActivePage(TabSheet1);
    if (podeFocar(DBEdit_VencimentoOriginal))
        DBEdit_VencimentoOriginal->setFocus();
    // Besides making FormClose search the list again, this flag lets VencimentoOriginalExit copy
    // the original due date on a title that is already stored.
    gerou_parcela = 1;
}

// --- Look-ups ----------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo_Detalhe::pesquisa(DBEdit *Campo, const QString &Sql, int Resultado, bool PorPalavra,
                                              void (TF_Titulo_Receber_Novo_Detalhe::*Saida)())
{
    if (podeFocar(Campo))
        Campo->setFocus();
    // Without the shared look-up dialog the click does nothing.
    if (!TF_PesquisaGlobal)
        return;
    Query &q = *TF_PesquisaGlobal->Query;
    q.Close();
    q.SQL.SetText(Sql);
    // The look-ups filtered by the title's customer.
    if (Param *cliente = q.FindParam(S("codigo_cliente")))
        cliente->SetValue(campo("CODIGO_CLIENTE").Value());
    TF_PesquisaGlobal->ResultField = Resultado;
    TF_PesquisaGlobal->WordSearch = PorPalavra;
    // A null result means that nothing was chosen. The title is put into edit only after this
    // test, so a cancelled look-up does not change its state.
    const Variant r = TF_PesquisaGlobal->Open();
    if (r.isNull())
        return;
    if (!editando())
        titulo().Edit();
    // The target column comes from the field itself, and the exit rule then runs as if the code
    // had been typed, filling in the description and making the same checks.
    campo(Campo->DataField().toLatin1().constData()).SetValue(r);
    (this->*Saida)();
}

// Never returns normally: it shows the message, moves the focus and throws Abort. Callers depend
// on this and put no return after it, so values written before the call stay in the row.
void TF_Titulo_Receber_Novo_Detalhe::recusa(const TituloReceberDetalhe::Recusa &R, QWidget *Campo)
{
    TituloReceberRegras::MostraRecusa(R);
    if (Campo)
        FocaControle(Campo);
    throw Abort();
}

// --- Field rules ---------------------------------------------------------------------------------------

namespace {

// The entity of a customer (or agent) row and whether it is active.
struct Entidade {
    Variant nome;
    bool inativa = false;
};
Entidade entidade(const char *tabela, const char *chave, const Variant &codigo)
{
    // The table and column names are literals given by the callers and are placed into the text;
    // the code goes in as a parameter.
    const auto q = AbreSQL(QStringLiteral("SELECT RAZAO_SOCIAL, ID_ENTIDADE FROM %1 WHERE %2 = :codigo")
                               .arg(QLatin1String(tabela), QLatin1String(chave)),
                           {{"codigo", codigo}});
    Entidade e;
    // An unknown code gives a null name and is not marked inactive. Callers then clear the
    // description without refusing the code.
    if (q->IsEmpty())
        return e;
    e.nome = q->Fields(0).Value();
    e.inativa = RetornaEntidadeAtiva(q->Fields(1).AsFloat()) == 0;
    return e;
}

QString inativo(const char *papel)
{
    return S("Atenção! Esse %1 encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ").arg(S(papel));
}

} // namespace

void TF_Titulo_Receber_Novo_Detalhe::ClienteExit()
{
    // In Browse state there is nothing to write, and an empty code leaves the description as it
    // is.
    if (!MainTable || vazio(campo("CODIGO_CLIENTE")) || MainTable->State() == DataSetState::Browse)
        return;
    const Entidade e = entidade("KAVRO_FIN.CLIENTE", "CODIGO_CLIENTE", campo("CODIGO_CLIENTE").Value());
    campo("RAZAO_SOCIAL_CLIENTE").SetValue(e.nome);
    if (e.inativa)
        recusa({inativo("Cliente"), MsgDlgType::Error, false, {}}, DBEdit_Cliente);
    const Variant cgc = RetornaValorCampo(S("KAVRO_FIN.CLIENTE"), S("CGC"), S("CODIGO_CLIENTE"), QString(),
                                          campo("CODIGO_CLIENTE").Value());
    lbl_CNPJ->SetCaption(cgc.isNull() ? QString() : cgc.toString());
    // The assignor defaults to the customer. With customer 57, an empty or 0 assignor becomes 57
    // and its own rule runs to fetch the name; an assignor of 12 stays 12.
    if (vazio(campo("CODIGO_CEDENTE")) || campo("CODIGO_CEDENTE").AsFloat() == 0) {
        campo("CODIGO_CEDENTE").SetValue(campo("CODIGO_CLIENTE").Value());
        CedenteExit();
    }
}

void TF_Titulo_Receber_Novo_Detalhe::CedenteExit()
{
    if (!MainTable || vazio(campo("CODIGO_CEDENTE")) || MainTable->State() == DataSetState::Browse)
        return;
    const Entidade e = entidade("KAVRO_FIN.CLIENTE", "CODIGO_CLIENTE", campo("CODIGO_CEDENTE").Value());
    campo("RAZAO_SOCIAL_CEDENTE").SetValue(e.nome);
    if (e.inativa)
        recusa({inativo("Cedente"), MsgDlgType::Error, false, {}}, DBEdit_Cedente);
}

void TF_Titulo_Receber_Novo_Detalhe::EmitenteExit()
{
    // An empty code is not skipped here, unlike in ClienteExit: it matches no row, so the drawer's
    // name is cleared along with it. RepresentanteExit works the same way.
    if (!editando())
        return;
    const Entidade e = entidade("KAVRO_FIN.CLIENTE", "CODIGO_CLIENTE", campo("CODIGO_CLIENTE_EMITENTE").Value());
    campo("EMITENTE").SetValue(e.nome);
    if (!e.nome.isNull() && e.inativa)
        recusa({inativo("Emitente"), MsgDlgType::Error, false, {}}, DBEdit_Emitente);
}

void TF_Titulo_Receber_Novo_Detalhe::RepresentanteExit()
{
    if (!editando())
        return;
    const Entidade e = entidade("KAVRO_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", campo("CODIGO_REPRESENTANTE").Value());
    campo("RAZAO_SOCIAL_REPRESENTANTE").SetValue(e.nome);
    if (!e.nome.isNull() && e.inativa)
        recusa({inativo("Agente"), MsgDlgType::Error, false, {}}, DBEdit_Representante);
}

void TF_Titulo_Receber_Novo_Detalhe::AbreParametros(const Variant &Empresa)
{
    Q_Parametro->Close();
    Q_Parametro->ParamByName(S("codigo_empresa")).SetValue(Empresa);
    Q_Parametro->Open();
}

void TF_Titulo_Receber_Novo_Detalhe::poeNomeEmpresa(const char *codigo, const char *nome)
{
    // The name follows a company typed or changed; the one read with the
    // title stays, so showing a title does not mark it changed.
    Field &c = campo(codigo);
    if (editando() && (c.Value().toString() != c.OldValue().toString() || campo(nome).IsNull()))
        campo(nome).SetValue(Variant(RetornaNomeEmpresa(c.AsFloat())));
}

void TF_Titulo_Receber_Novo_Detalhe::EmpresaExit()
{
    poeNomeEmpresa("CODIGO_EMPRESA", "RAZAO_SOCIAL_EMPRESA");
    // The parameters belong to a company, so they are reopened whenever it may have changed; the
    // locks and the issue date label read this row.
    AbreParametros(campo("CODIGO_EMPRESA").Value());
    // Once a company requires it, the cost object stays shown.
    if (!Q_Parametro->IsEmpty() && Q_Parametro->FieldByName(S("OBRIGATORIO_OBJETO_CUSTO")).AsInteger() == 1)
        for (QWidget *w : std::initializer_list<QWidget *>{DBEdit_ObjetoCusto->parentWidget(), lbl_ObjetoCusto})
            if (w)
                w->setVisible(true);
}

void TF_Titulo_Receber_Novo_Detalhe::EmpresaLocalExit()
{
    poeNomeEmpresa("CODIGO_EMPRESA_LOCAL", "RAZAO_SOCIAL_EMPRESA_ORIGEM");
}

void TF_Titulo_Receber_Novo_Detalhe::EspecieExit()
{
    if (!editando())
        return;
    // The code also brings its internal key, SEQUENCIAL_ESPECIE_TITULO, which the title carries
    // beside the typed code.
    const auto q = AbreSQL("SELECT DESCRICAO, SEQUENCIAL_ESPECIE_TITULO FROM KAVRO_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = :codigo",
                           {{"codigo", campo("CODIGO_ESPECIE").Value()}});
    campo("DESCRICAO_ESPECIE_TITULO").SetValue(q->IsEmpty() ? Variant() : q->Fields(0).Value());
    if (!q->IsEmpty())
        campo("SEQUENCIAL_ESPECIE_TITULO").SetValue(q->Fields(1).Value());
}

void TF_Titulo_Receber_Novo_Detalhe::EmpenhoExit()
{
    if (!editando() || vazio(campo("CODIGO_EMPENHO")))
        return;
    const QString codigo = campo("CODIGO_EMPENHO").AsString().trimmed();
    campo("DESCRICAO_EMPENHO").SetValue(
        RetornaValorCampo(S("KAVRO_GER.EMPENHO"), S("DESCRICAO"), S("CODIGO_EMPENHO"), QString(), codigo));
    // With the unified chart the ledger account is applied before the check below, so the cost
    // object it determines is already in the row if that check refuses the account.
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(campo("CODIGO_EMPENHO").AsString());
    if (const auto m = TituloReceberDetalhe::ChecaEmpenho(codigo, campo("CODIGO_EMPRESA").Value(), plano_contas_unificado != 0))
        recusa({*m, MsgDlgType::Warning, false, {}}, DBEdit_Empenho);
}

// Reads the ledger account for the title's company and lets AplicaContaContabil write its
// consequences to the title. The answer tells whether the user may choose the cost object. If not,
// editing is blocked and the button disabled, while the field itself stays enabled.
void TF_Titulo_Receber_Novo_Detalhe::verifica_conta_contabil(const QString &codigo_empenho)
{
    const ContaContabil conta = LeContaContabil(codigo_empenho, campo("CODIGO_EMPRESA").Value());
    if (!editando())
        titulo().Edit();
    const bool escolhe = AplicaContaContabil(titulo(), conta);
    HabilitaEdicaoCampo(DBEdit_ObjetoCusto, escolhe);
    DBEdit_ObjetoCusto->setEnabled(true);
    b_objeto_custo->setEnabled(escolhe);
}

void TF_Titulo_Receber_Novo_Detalhe::b_objeto_custoClick()
{
    QString sql = S(PesquisaObjetoCusto);
    if (plano_contas_unificado == 1) {
        // The ledger account decides first; one with several cost objects offers only those.
        verifica_conta_contabil(campo("CODIGO_EMPENHO").AsString());
        const ContaContabil conta = LeContaContabil(campo("CODIGO_EMPENHO").AsString(), campo("CODIGO_EMPRESA").Value());
        // With more than one linked cost object the choice is narrowed to those. The account is
        // turned into a whole number before it enters the text, so account 4101 ends the condition
        // with "= 4101)".
        if (conta.PossuiObjetoCusto > 1)
            sql += S("\n   AND O.CODIGO_OBJETO_CUSTO IN (SELECT X.CODIGO_OBJETO_CUSTO FROM KAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X"
                     " WHERE X.CODIGO_CONTA_CONTABIL = %1)")
                       .arg(conta.Codigo.toString().toLongLong());
    }
    if (podeFocar(DBEdit_ObjetoCusto))
        DBEdit_ObjetoCusto->setFocus();
    if (!TF_PesquisaGlobal5)
        return;
    const Variant objeto = TF_PesquisaGlobal5->Open(sql, 2, 1, 3, pgWordSearch);
    if (objeto.isNull())
        return;
    if (!editando())
        titulo().Edit();
    campo("CODIGO_OBJETO_CUSTO").SetValue(objeto);
    ObjetoCustoExit();
}

void TF_Titulo_Receber_Novo_Detalhe::ObjetoCustoExit()
{
    if (!editando() || vazio(campo("CODIGO_OBJETO_CUSTO")))
        return;
    const auto q = AbreSQL("SELECT DESCRICAO, ATIVO FROM KAVRO_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :codigo",
                           {{"codigo", campo("CODIGO_OBJETO_CUSTO").Value()}});
    campo("DESCRICAO_OBJETO_CUSTO").SetValue(q->IsEmpty() ? Variant() : q->Fields(0).Value());
    // An unknown code is refused in the same way as an inactive one. The description has been
    // written or cleared by then and remains after the refusal.
    if (q->IsEmpty() || q->Fields(1).AsInteger() != 1)
        recusa({S("Objeto de Custo Desativado!!"), MsgDlgType::Warning, false, {}}, DBEdit_ObjetoCusto);
}

void TF_Titulo_Receber_Novo_Detalhe::EspecieCobrancaExit()
{
    if (!editando())
        return;
    const auto q = AbreSQL(R"(SELECT DESCRICAO, TIPO, CODIGO_BANCO, COALESCE(PERCENTUAL_MORA_DIARIA, 0), COALESCE(MULTA, 0)
  FROM KAVRO_FIN.ESPECIE_COBRANCA
 WHERE ID_ESPECIE_COBRANCA = :especie)",
                           {{"especie", campo("ID_ESPECIE_COBRANCA").Value()}});
    campo("DESCRICAO_ESPECIE_COBRANCA")
        .SetValue(vazio(campo("ID_ESPECIE_COBRANCA")) ? Variant(S("< Todos >"))
                  : q->IsEmpty()                      ? Variant()
                                                      : q->Fields(0).Value());
    // The automatic bank, interest and fine apply to the first origin option only. For the others
    // the fields are opened and the rule ends before it touches the bank or the account.
    if (AdrockDBRadioGroup1->ItemIndex() != 0) {
        for (G g : {G::Banco, G::Mora, G::Multa})
            LigaGrupo(g, true);
        return;
    }
    // The account belongs to the bank in use until now, so its key, number and name are cleared
    // together before the species sets another bank.
    for (const char *c : {"SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "NOME_CONTA_CORRENTE"})
        campo(c).Clear();
    const bool cobranca = !q->IsEmpty() && q->Fields(1).AsString() == QLatin1String("CO");
    // A species that is unknown or not of type "CO" brings no rates: they return to zero and the
    // user fills in bank, interest and fine.
    if (!cobranca) {
        mora = 0;
        multa = 0;
        for (G g : {G::Banco, G::Mora, G::Multa})
            LigaGrupo(g, true);
        return;
    }
    campo("CODIGO_BANCO").SetValue(q->Fields(2).Value());
    // Leaving before entering is deliberate here: OldCodBanco still holds the previous bank, so
    // going from bank 1 to 2 makes BancoExit look for the default account of 2. BancoEnter then
    // takes 2 as the new starting point.
    BancoExit();
    BancoEnter();
    LigaGrupo(G::Banco, false);
    // The rates are only remembered at this point; ValorExit turns them into amounts when the
    // value field is left.
    mora = q->Fields(3).AsFloat();
    multa = q->Fields(4).AsFloat();
}

void TF_Titulo_Receber_Novo_Detalhe::BancoEnter()
{
    // Remembers the bank at entry so that BancoExit can recognise a change. An empty bank, or no
    // dataset, counts as 0.
    OldCodBanco = MainTable && !vazio(campo("CODIGO_BANCO")) ? campo("CODIGO_BANCO").AsFloat() : 0;
}

void TF_Titulo_Receber_Novo_Detalhe::BancoExit()
{
    NewCodBanco = !vazio(campo("CODIGO_BANCO")) ? campo("CODIGO_BANCO").AsFloat() : 0;
    if (!editando() || vazio(campo("CODIGO_BANCO")))
        return;
    campo("NOME_BANCO").SetValue(
        RetornaValorCampo(S("KAVRO_FIN.BANCO"), S("NOME"), S("CODIGO_BANCO"), QString(), campo("CODIGO_BANCO").Value()));
    // The default account is offered only when the feature is on and the bank really changed;
    // otherwise passing through the field would replace an account chosen by hand. A bank without
    // a default account leaves the account columns as they are.
    if (configuracao("conta_corrente_titulo_receber") == 1 && NewCodBanco != OldCodBanco) {
        if (const auto conta = TituloReceberDetalhe::ContaPadraoDoBanco(
                campo("CODIGO_BANCO").Value(), campo("CODIGO_EMPRESA").Value(), configuracao("utiliza_empresa_local") == 1)) {
            campo("SEQUENCIAL_CONTA_CORRENTE").SetValue(conta->first);
            campo("NUMERO_CONTA").SetAsString(conta->second);
        }
    }
}

void TF_Titulo_Receber_Novo_Detalhe::ContaChange()
{
    // Typing alone raises this flag, and ContaExit searches for the number only while it is set.
    if (editando())
        PesquisarConta = true;
}

void TF_Titulo_Receber_Novo_Detalhe::ContaExit()
{
    if (!PesquisarConta || !editando())
        return;
    // Lowered before the search, so leaving the field again without typing does not repeat the
    // questions.
    PesquisarConta = false;
    const QString numeroConta = campo("NUMERO_CONTA").AsString().trimmed();
    // An erased number also removes the account's key and name, or the title would stay linked to
    // an account no longer shown.
    if (numeroConta.isEmpty()) {
        campo("SEQUENCIAL_CONTA_CORRENTE").Clear();
        campo("NOME_CONTA_CORRENTE").Clear();
        return;
    }
    const auto limpa = [this] {
        for (const char *c : {"SEQUENCIAL_CONTA_CORRENTE", "NUMERO_CONTA", "NOME_CONTA_CORRENTE"})
            campo(c).Clear();
    };
    try {
        const std::vector<TituloReceberDetalhe::ContaEncontrada> contas = TituloReceberDetalhe::ContasComNumero(
            campo("CODIGO_BANCO").Value(), numeroConta, campo("CODIGO_EMPRESA_LOCAL").Value(), nUtilizaEmpresaLocal == 1);
        // One match fills in the key and name. No match clears both but keeps the typed number
        // visible. Two or more go on to the dialog below.
        if (contas.size() < 2) {
            campo("SEQUENCIAL_CONTA_CORRENTE").SetValue(contas.empty() ? Variant() : contas[0].Sequencial);
            campo("NOME_CONTA_CORRENTE").SetValue(contas.empty() ? Variant() : Variant(contas[0].Nome));
            return;
        }
        Dialogs::MessageDlg(S("Existem várias contas correntes com o número informado..\r Informe a conta corrente "
                              "desejada na pesquisa a seguir!"),
                            MsgDlgType::Warning, mbOK);
        const Variant escolhida = pesquisaContaCorrente(5);
        // Giving up the choice clears the number too, because it fits several accounts and
        // identifies none.
        if (escolhida.isNull()) {
            limpa();
            return;
        }
        campo("SEQUENCIAL_CONTA_CORRENTE").SetValue(escolhida);
        BuscarDadosConta(escolhida.toDouble());
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &) {
        limpa();
    }
}

// Returns the chosen column, or null when the dialog is absent or nothing was picked. Unlike
// pesquisa it writes nothing to the title; its callers do that.
Variant TF_Titulo_Receber_Novo_Detalhe::pesquisaContaCorrente(int colunaRetorno)
{
    if (!TF_PesquisaGlobal)
        return Variant();
    Query &q = *TF_PesquisaGlobal->Query;
    q.Close();
    q.SQL.SetText(TituloReceberDetalhe::PesquisaContaCorrente(nUtilizaEmpresaLocal == 1));
    q.ParamByName(S("banco")).SetValue(campo("CODIGO_BANCO").Value());
    q.ParamByName(S("empresa")).SetValue(campo("CODIGO_EMPRESA_LOCAL").Value());
    // The switch has to agree with the flag used to build the statement: 1 restricts the accounts
    // by the local company, 0 leaves the restriction off.
    q.ParamByName(S("restringe")).SetAsInteger(nUtilizaEmpresaLocal == 1 ? 1 : 0);
    TF_PesquisaGlobal->ResultField = colunaRetorno;
    TF_PesquisaGlobal->WordSearch = true;
    return TF_PesquisaGlobal->Open();
}

void TF_Titulo_Receber_Novo_Detalhe::b_conta_correnteClick()
{
    const Variant conta = pesquisaContaCorrente(5);
    if (conta.isNull())
        return;
    if (!editando())
        titulo().Edit();
    campo("SEQUENCIAL_CONTA_CORRENTE").SetValue(conta);
    // The dialog returns only the account's key, so its number and name are read here to keep the
    // three columns in step.
    const auto q = AbreSQL("SELECT NUMERO_CONTA, NOME FROM KAVRO_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = :conta",
                           {{"conta", conta}});
    if (!q->IsEmpty()) {
        campo("NUMERO_CONTA").SetValue(q->Fields(0).Value());
        campo("NOME_CONTA_CORRENTE").SetValue(q->Fields(1).Value());
    }
    // The account is already settled, so the next ContaExit must not search again by its number.
    PesquisarConta = false;
}

bool TF_Titulo_Receber_Novo_Detalhe::BuscarDadosConta(double sequencial_conta_corrente)
{
    const auto q = AbreSQL(R"(SELECT CC.NOME
  FROM KAVRO_FIN.CONTA_CORRENTE CC
  JOIN KAVRO_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA
  JOIN KAVRO_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO
 WHERE CC.SEQUENCIAL_CONTA_CORRENTE = :conta)",
                           {{"conta", Variant(sequencial_conta_corrente)}});
    // False means that the account was not found together with its agency and bank; the name in
    // the title is then left unchanged.
    if (q->IsEmpty())
        return false;
    campo("NOME_CONTA_CORRENTE").SetValue(q->Fields(0).Value());
    return true;
}

void TF_Titulo_Receber_Novo_Detalhe::ValidaContaCorrente()
{
    new_banco = campo("CODIGO_BANCO").Value();
    new_conta = campo("SEQUENCIAL_CONTA_CORRENTE").Value();
    // The window's account state is passed in as a copy that the check may change.
    TituloReceberDetalhe::EstadoConta e{old_banco, old_conta, PesquisarConta, configuracao("utiliza_empresa_local") == 1};
    const std::optional<TituloReceberDetalhe::Recusa> r = TituloReceberDetalhe::ValidaContaCorrente(titulo(), e);
    // Copied back before the refusal is handled, because recusa throws and the updated state would
    // otherwise be lost.
    old_banco = e.old_banco;
    old_conta = e.old_conta;
    PesquisarConta = e.PesquisarConta;
    if (r)
        recusa(*r, DBEdit_Conta);
    Panel8->setVisible(!campo("SEQ_CONTA_CORRESPONDENTE").IsNull());
}

void TF_Titulo_Receber_Novo_Detalhe::MoedaExit()
{
    const Variant nacional = RetornaConfiguracao(S("moeda_nacional"));
    const Variant indice = campo("CODIGO_INDICE").Value();
    // A title without a currency counts as national, so the daily quotation is not shown for it.
    const bool estrangeira = !indice.isNull() && indice.toDouble() != nacional.toDouble();
    MostraCifrasMoedaNacional();
    if (editando()) {
        campo("DESCRICAO_INDICE").SetValue(
            RetornaValorCampo(S("KAVRO_FIN.INDICE"), S("DESCRICAO"), S("CODIGO_INDICE"), QString(), indice));
        // The server builds the display text from its own current date and the index's rate for
        // that day, with five decimals.
        if (estrangeira)
            campo("COTACAO_DIA").SetValue(ValorSQL(
                R"(SELECT TO_CHAR(CAST(KAVRO.SYSDATE() AS date), 'DD/MM/YYYY') || ' - R$ ' ||
       TO_CHAR(KAVRO_FIN.VALOR_INDICE(:codigo_indice, CAST(KAVRO.SYSDATE() AS date)), 'FM9999D00000'))",
                {{"codigo_indice", indice}}));
    }
    lbl_CotacaoDia->setVisible(estrangeira);
    DBText_CotacaoDia->setVisible(estrangeira);
    // The other amounts take over the display format of VALOR, so they all look alike whatever the
    // title's currency.
    const QString formato = campo("VALOR").DisplayFormat();
    for (const char *c : {"MULTA", "VALOR_ATUALIZADO", "VALOR_CONVERTIDO", "VALOR_ABERTO", "DESPESAS", "ABATIMENTO"})
        campo(c).SetDisplayFormat(formato);
}

void TF_Titulo_Receber_Novo_Detalhe::ValorExit()
{
    DataSet &t = titulo();
    // The converted amounts are prepared here only for a title being inserted; a stored title
    // keeps the ones it has.
    if (t.State() == DataSetState::Insert && !campo("VALOR").IsNull()) {
        const Variant cotacao =
            ValorSQL("SELECT KAVRO_FIN.VALOR_INDICE(:indice, CAST(KAVRO.SYSDATE() AS date))", {{"indice", campo("CODIGO_INDICE").Value()}});
        // Without a quotation the rate is 1 and the amounts equal the typed value. With 100.00 at
        // 5.25, VALOR_CONVERTIDO and VALOR_ATUALIZADO become 525.00; for an index other than 1,
        // VALOR_ABERTO is also 525.00 and VALOR_TOTAL_CONVERTIDO stays at 100.00.
        const Currency q = cotacao.isNull() ? Currency::fromDouble(1) : Currency::fromDouble(cotacao.toDouble());
        const Currency v = campo("VALOR").AsCurrency();
        if (campo("CODIGO_INDICE").AsFloat() != 1) {
            campo("VALOR_ABERTO").SetAsCurrency(v * q);
            campo("VALOR_TOTAL_CONVERTIDO").SetAsCurrency(v);
        }
        campo("VALOR_CONVERTIDO").SetAsCurrency(v * q);
        campo("VALOR_ATUALIZADO").SetAsCurrency(v * q);
        const auto c = AbreSQL(TituloReceberDetalheSQL::Cotacao,
                               {{"indice", campo("CODIGO_INDICE").Value()}, {"emissao", campo("DATA_EMISSAO").Value()}});
        campo("VALOR_CAMBIO").SetValue(c->FieldByName(S("VALOR_CAMBIO")).Value());
        campo("COTACAO_HOJE").SetValue(c->FieldByName(S("COTACAO_HOJE")).Value());
    }
    MostraPaineisCotacao();
    if (AdrockDBRadioGroup1->ItemIndex() != 0 || !editando())
        return;
    // Interest and fine come back as two independent optional results. One that is present is
    // written and its field locked; one that is absent leaves its field open for typing.
    const TituloReceberDetalhe::MoraMulta r = TituloReceberDetalhe::CalculaMoraMulta(
        campo("VALOR").AsCurrency(), mora, multa, RetornaConfiguracao(S("calculo_mora")).toString(),
        RetornaConfiguracao(S("calculo_multa")).toString());
    if (r.MoraDiaria)
        campo("MORA_DIARIA").SetAsCurrency(*r.MoraDiaria);
    LigaGrupo(G::Mora, !r.MoraDiaria);
    if (r.Multa)
        campo("MULTA").SetAsCurrency(*r.Multa);
    LigaGrupo(G::Multa, !r.Multa);
}

void TF_Titulo_Receber_Novo_Detalhe::IndiceLucroPerdaExit()
{
    if (!editando())
        return;
    // Multiplies the stored title's open value by the index's rate on its due date: 200.00 open at
    // a rate of 1.5 gives 300.00. The due date comes from the database, so one not yet saved has
    // no effect, and a title not yet stored finds no row.
    const auto q = AbreSQL(R"(SELECT KAVRO_FIN.PKG_TITULO_RECEBER__VALOR_ABERTO(T.SEQUENCIAL_TITULO_RECEBER) *
       KAVRO_FIN.VALOR_INDICE(CAST(:indice AS numeric), T.DATA_VENCIMENTO)
  FROM KAVRO_FIN.TITULO_RECEBER T
 WHERE T.SEQUENCIAL_TITULO_RECEBER = :chave)",
                           {{"indice", campo("CODIGO_INDICE_LUCRO_PERDA").Value()}, {"chave", campo("CHAVE").Value()}});
    if (!q->IsEmpty())
        campo("VALOR_LUCRO_PERDA").SetValue(q->Fields(0).Value());
}

void TF_Titulo_Receber_Novo_Detalhe::DescontoEnter()
{
    // Opened on entry so that the limit date can be reached right after the discount; DescontoExit
    // locks it again if no discount was given.
    HabilitaEdicaoCampo(DBEdit_DataDesconto, true);
    DBEdit_DataDesconto->setEnabled(true);
}

void TF_Titulo_Receber_Novo_Detalhe::DescontoExit()
{
    // An empty discount becomes 0, so the tests below deal with a number.
    if (editando() && campo("DESCONTO").IsNull())
        campo("DESCONTO").SetAsInteger(0);
    // A discount such as 5 keeps its limit date open for typing. With 0 the code goes on to clear
    // and lock the date.
    if (DBEdit_Desconto->isEnabled() && !campo("DESCONTO").IsNull() && campo("DESCONTO").AsCurrency() != Currency())
        return;
    // The date is cleared only while the discount itself can be changed. A discount locked because
    // of an instruction keeps its date and merely has it locked.
    if (DBEdit_Desconto->isEnabled() && editando())
        campo("DATA_DESCONTO").Clear();
    HabilitaEdicaoCampo(DBEdit_DataDesconto, false);
}

void TF_Titulo_Receber_Novo_Detalhe::VencimentoOriginalExit()
{
    // The due date follows the original one only on a new title or after instalments were
    // generated in this showing. On other titles a due date changed later must survive.
    if (!(titulo().State() == DataSetState::Insert || gerou_parcela == 1))
        return;
    campo("DATA_VENCIMENTO").SetValue(campo("DATA_VENCIMENTO_ORIGINAL").Value());
    DBEdit_Vencimento->setEnabled(false);
    if (podeFocar(DBEdit_Moeda))
        DBEdit_Moeda->setFocus();
}

// Reacts to the position of the chosen origin. It first opens the customer, account and bank
// fields again, so that restrictions left by the previous choice do not remain.
void TF_Titulo_Receber_Novo_Detalhe::OrigemChange()
{
    const int i = AdrockDBRadioGroup1->ItemIndex();
    for (G g : {G::Cliente, G::Empenho})
        LigaGrupo(g, true);
    DBEdit_Banco->setEnabled(true);
    b_banco->setVisible(true);
    lbl_DocumentoOrigem->setVisible(i == 2);
    DBText_DocumentoOrigem->setVisible(i == 2);
    // Choosing the second option empties the customer, and its name with it, so the description
    // never outlives the code.
    if (i == 1 && editando()) {
        campo("CODIGO_CLIENTE").Clear();
        campo("RAZAO_SOCIAL_CLIENTE").Clear();
    }
    // The second and third options always allow a drawer; for the others the configuration
    // decides.
    const bool emitente = i == 1 || i == 2 || configuracao("utiliza_emitente_titulo") != 0;
    DBEdit_Emitente->setEnabled(emitente);
    b_emitente->setEnabled(emitente);
    // The account depends on the bank, so it copies the bank field's enabled state and colours.
    // This has to come after the bank has been opened above.
    DBEdit_Conta->setEnabled(DBEdit_Banco->isEnabled());
    DBEdit_Conta->setPalette(DBEdit_Banco->palette());
    b_conta_corrente->setEnabled(DBEdit_Conta->isEnabled());
    ConfiguraBotaoAprovacao();
}

void TF_Titulo_Receber_Novo_Detalhe::BloqueiaEmpresa() { LigaGrupo(G::Empresa, false); }

void TF_Titulo_Receber_Novo_Detalhe::BloqueiaDataEmissao() { HabilitaEdicaoCampo(DBEdit_DataEmissao, false); }
