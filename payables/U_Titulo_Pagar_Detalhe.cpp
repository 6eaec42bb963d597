/*
 * Presents one payable title for entry, viewing and saving, with tabs for cost lines, payment
 * forms, payments, occurrences, attachments and entry invoices. The constructor builds the
 * controls and queries once and sorts the controls into named groups; FormShow then applies rules
 * that switch those groups by the title's situation, origin and currency. Field exits check what
 * was typed and fill further columns of the record, and most search buttons write a column and
 * then run that same exit. Saving goes through Grava or, for a merchandise return, through Gravar.
 * Child rows need their title stored first, so their buttons may save it before they act. The wish
 * to unlink invoices waits in desvincularNotas_ until the save carries it out.
 */
#include "payables/U_Titulo_Pagar_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "payables/TituloPagarDetalheRegras.h"
#include "payables/TituloPagarDetalheSQL.h"
#include "payables/TituloPagarAnexos.h"
#include "payables/TituloPagarOcorrencia.h"
#include "payables/TituloPagarVinculosSQL.h"
#include "payables/U_GerarParcelasContasPagar.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QLabel>

#include <memory>
#include <utility>

TF_Titulo_Pagar_Detalhe *F_Titulo_Pagar_Detalhe = nullptr;

using namespace Construtores;

namespace {

// The captions and messages hold accented text, so they are decoded as UTF-8; read as Latin-1,
// "Espécie" would show two wrong characters in place of the "é".
QString S(const char *texto) { return QString::fromUtf8(texto); }

// A field only shown: read-only and out of the Tab order.
DBEdit *SoLeitura(DBEdit *e)
{
    e->SetReadOnly(true);
    // The read-only flag alone would still let a mouse click put the focus here; NoFocus refuses
    // the click as well as the Tab key.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

DBEdit *Texto(Panel *p, const char *nome, const char *rotulo, const char *coluna)
{
    return SoLeitura(Campo(p, S(nome), S(rotulo), S(coluna)));
}

// A code field with its search button and the description beside it, under
// the names the product gives them.
DBEdit *Pesquisa(Panel *p, const char *nome, const char *rotulo, const char *coluna, const char *descricao,
                 const char *botao, SpeedButton *&b, DBEdit **d = nullptr)
{
    DBEdit *e = Codigo(p, S(nome), S(rotulo), S(coluna), S(descricao));
    b = BotaoDePesquisa(e);
    b->setObjectName(S(botao));
    // Callers that need the description control pass d. It is found under the name Codigo is
    // expected to give it, nome plus "_Descricao", and renamed afterwards, so the old name no
    // longer finds it. A change of that suffix in Codigo would make the search return null, and
    // the renaming would then go through a null pointer.
    if (d) {
        *d = p->findChild<DBEdit *>(S(nome) + QStringLiteral("_Descricao"));
        (*d)->setObjectName(S(descricao));
    }
    return e;
}

// Builds a control bound to a column without a caption or a place in the layout, unlike Campo. The
// caller has to put it in a row itself, which is how several controls come to share one line, such
// as a percentage beside its amount.
template <class Controle>
Controle *Cria(QWidget *p, const char *nome, const char *coluna)
{
    return new Controle(p, S(nome), nullptr, S(coluna));
}

// Only the background behind the text changes; the other colours of the widget's palette stay. The
// colour does not follow the enabled state by itself, so code that switches a painted field has to
// paint it again.
void Pinta(QWidget *w, const QColor &cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

// Read from the application's palette at each call and not kept, so the grey follows the palette
// in force at that moment.
QColor CorDesabilitada() { return QApplication::palette().color(QPalette::Button); }

// Text for a number placed directly in a statement. The 'f' format with no decimals matters: the
// default format would turn 1234567 into "1.23457e+06", while this gives "1234567". A null column
// becomes the word NULL, so the statement stays well formed.
QString numeroSql(const Field &f) { return f.IsNull() ? QStringLiteral("NULL") : QString::number(f.AsFloat(), 'f', 0); }

const QString MsgEspecie = S("Espécie de título não permitida para o usuário! Por favor, verifique!");
const QString MsgDataDesconto =
    S("ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!");

// isVisible is also false for a control on a tab that is not in front or in a window not yet
// shown, so a focus request for such a control is skipped.
bool podeFocar(QWidget *w) { return w->isEnabled() && w->isVisible(); }

} // namespace

// --- Layout -----------------------------------------------------------------------------------

TF_Titulo_Pagar_Detalhe::TF_Titulo_Pagar_Detalhe(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    // The order of this constructor matters. The groups filled near its end copy the pointers as
    // they are at that moment, so a control created after that point would stay in its group as
    // whatever its member held before. New controls have to be built before the groups.
    setObjectName(QStringLiteral("TF_Titulo_Pagar_Detalhe"));
    SetCaption(S("Título Pagar Detalhe"));
    b_parcela = AddButton(QStringLiteral("b_parcela"), S("G&erar Parcelas"));
    b_parcela->resize(110, b_parcela->height()); // room for its longer caption

    // The origin options, with "Acadêmico" only where the school is used;
    // "Adiantamento" is never chosen here.
    QStringList itens{S("Notas de Entradas"), S("Contratos"), S("Adiantamento"), S("Outras Despesas"), S("Previsões")};
    // Parallel to itens: position i of both lists is the same option. The first five positions are
    // fixed, because other methods test them by number, while the later ones move. With the
    // academic option "O" stands at position 6 and without it at position 5, so those options are
    // looked up by their letter. A new option must not go before position 5.
    QStringList valores{S("M"), S("T"), S("A"), S("D"), S("P")};
    if (RetornaConfiguracao(QStringLiteral("utiliza_academico")).toInt() == 1) {
        itens << S("Acadêmico");
        valores << S("C");
    }
    itens << S("Conversão") << S("Folha Pagamento");
    valores << S("O") << S("L");

    // --- Header ---
    Panel1 = new Panel(Client(), QStringLiteral("Panel1"));
    Client()->AddRow(Panel1);
    RG_Origem = new DBRadioGroup(Panel1, QStringLiteral("RG_Origem"), S("Origem"), itens, nullptr,
                                 QStringLiteral("ORIGEM"), valores);
    RG_Origem->SetItemEnabled(2, false);
    auto *campos = new Panel(Panel1, QStringLiteral("PanelCabecalho"));
    Panel1->AddRow(Linha(Panel1, {RG_Origem, campos}));
    DBEdit13 = Pesquisa(campos, "DBEdit13", "Local", "CODIGO_EMPRESA_LOCAL", "RAZAO_SOCIAL_LOCAL", "B_Local", B_Local);
    DBEdit20 = Pesquisa(campos, "DBEdit20", "Empresa", "CODIGO_EMPRESA", "RAZAO_SOCIAL_EMPRESA", "b_Empresa", b_Empresa);
    DBEdit15 = Pesquisa(campos, "DBEdit15", "Espécie", "CODIGO_ESPECIE", "DESCRICAO_ESPECIE_TITULO", "B_Especie", B_Especie);
    DBEdit1 = Campo(campos, S("DBEdit1"), S("Número"), S("NUMERO_TITULO"));
    DBEdit2 = Pesquisa(campos, "DBEdit2", "Fornecedor", "CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "b_Fornecedor",
                       b_Fornecedor);
    DBEdit5 = Texto(campos, "DBEdit5", "CNPJ", "CGC_FORNECEDOR");
    Label40 = new Label(campos, QStringLiteral("Label40"), S("Contrato"));
    DBEdit18 = Cria<DBEdit>(campos, "DBEdit18", "ID_CONTRATO");
    lblDocumento = new Label(campos, QStringLiteral("lblDocumento"), S("Documento"));
    dbdtDocumento = Cria<DBEdit>(campos, "dbdtDocumento", "DOCUMENTO");
    campos->AddRow(Linha(campos, {Label40, DBEdit18, lblDocumento, dbdtDocumento}));
    B_Contrato = BotaoDePesquisa(DBEdit18);
    B_Contrato->setObjectName(QStringLiteral("B_Contrato"));
    b_Matricula = BotaoDePesquisa(dbdtDocumento);
    b_Matricula->setObjectName(QStringLiteral("b_Matricula"));
    DBText1 = SoLeitura(Cria<DBEdit>(campos, "DBText1", "SEQUENCIAL_TITULO_PAGAR"));
    Label32 = new Label(campos, QStringLiteral("Label32"), S("Emissão"));
    campos->AddRow(S("Chave"), Linha(campos, {DBText1, Label32}));
    // Hidden until RG_OrigemChange shows the set that fits the origin: the contract controls for
    // "T", the document controls for "C".
    for (QWidget *w : std::initializer_list<QWidget *>{Label40, DBEdit18, B_Contrato, lblDocumento, dbdtDocumento,
                                                        b_Matricula})
        w->setVisible(false);

    // --- Tabs, in their order ---
    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    // The order of these calls is the order of the tabs on screen. The handlers recognise a tab by
    // its pointer and not by its position, so tabs can be moved here without touching them.
    TabSheet1 = PageControl1->AddSheet(QStringLiteral("TabSheet1"), S("Documento"));
    TabSheet2 = PageControl1->AddSheet(QStringLiteral("TabSheet2"), S("Distribuição Financeira"));
    tbFavorecido = PageControl1->AddSheet(QStringLiteral("tbFavorecido"), S("Favorecido"));
    TabSheet4 = PageControl1->AddSheet(QStringLiteral("TabSheet4"), S("Modalidade Pagamento"));
    TabSheet3 = PageControl1->AddSheet(QStringLiteral("TabSheet3"), S("Histórico Pagamento"));
    TabSheet5 = PageControl1->AddSheet(QStringLiteral("TabSheet5"), S("Ocorrências"));
    tabAnexos = PageControl1->AddSheet(QStringLiteral("tabAnexos"), S("Anexos"));
    TabSheet6 = PageControl1->AddSheet(QStringLiteral("TabSheet6"), S("Nota Entrada"));
    TabSheet7 = PageControl1->AddSheet(QStringLiteral("TabSheet7"), S("Histórico Cancelamento PagFor"));
    tbs_Conversao = PageControl1->AddSheet(QStringLiteral("tbs_Conversao"), S("Conversão"));
    tabTitulosAdiantamento = PageControl1->AddSheet(QStringLiteral("tabTitulosAdiantamento"), S("Títulos de Adiantamento"));
    tbHistoricoCancelamentoBaixa =
        PageControl1->AddSheet(QStringLiteral("tbHistoricoCancelamentoBaixa"), S("Hist. Cancelamento Baixa"));

    // --- "Documento": dates, currency and charges on the left, discounts,
    // bank, totals and users on the right, the notes below ---
    auto *esquerda = new Panel(TabSheet1, QStringLiteral("PanelDocumento1"));
    auto *direita = new Panel(TabSheet1, QStringLiteral("PanelDocumento2"));
    TabSheet1->AddRow(Linha(TabSheet1, {esquerda, direita}));
    DBDateEdit1 = Campo<DBDateEdit>(esquerda, S("DBDateEdit1"), S("Emissão"), S("DATA_EMISSAO"));
    DBDateEdit1->setEnabled(false);
    // Campo creates the caption itself and does not hand it back, so it is found as the label
    // whose buddy is the date field. FormShow changes its text between "Emissão" and "Movimento"
    // and uses Label6 without a test, so this search has to succeed.
    for (QLabel *l : esquerda->findChildren<QLabel *>())
        if (l->buddy() == DBDateEdit1)
            Label6 = l;
    DBDateEdit2 = Campo<DBDateEdit>(esquerda, S("DBDateEdit2"), S("Vencimento Original"), S("DATA_VENCIMENTO_ORIGINAL"));
    DBDateEdit3 = Campo<DBDateEdit>(esquerda, S("DBDateEdit3"), S("Vencimento"), S("DATA_VENCIMENTO"));
    DBEdit4 = Pesquisa(esquerda, "DBEdit4", "Moeda", "CODIGO_INDICE", "DESCRICAO_INDICE", "b_indice", b_indice, &DBText5);
    DBText5->setObjectName(QStringLiteral("DBText5"));
    DBEdit7 = Campo<DBCurrencyEdit>(esquerda, S("DBEdit7"), S("Valor"), S("VALOR"));
    dbMultaPerc = Cria<DBCurrencyEdit>(esquerda, "dbMultaPerc", "JUROS_MULTA");
    DBEdit8 = Cria<DBCurrencyEdit>(esquerda, "DBEdit8", "MULTA");
    esquerda->AddRow(S("Multa"), Linha(esquerda, {dbMultaPerc, new QLabel(S("%")), DBEdit8}));
    dbMoraPerc = Cria<DBCurrencyEdit>(esquerda, "dbMoraPerc", "JUROS_MORA");
    DBEdit9 = Cria<DBCurrencyEdit>(esquerda, "DBEdit9", "MORA_DIARIA");
    esquerda->AddRow(S("Mora Diária"), Linha(esquerda, {dbMoraPerc, new QLabel(S("%")), DBEdit9}));
    DBEdit12 = Campo<DBCurrencyEdit>(esquerda, S("DBEdit12"), S("Valor Juros"), S("VALOR_JUROS"));
    dbEdtTaxaBoleto = Campo<DBCurrencyEdit>(esquerda, S("dbEdtTaxaBoleto"), S("Taxa de Boleto"), S("TAXA_BOLETO"));
    DBEdit14 = Campo<DBCurrencyEdit>(esquerda, S("DBEdit14"), S("Despesas"), S("DESPESAS"));
    // The closing date and value sit in a panel of their own so that ExibeFechamentoCambio can
    // show or hide them together with their caption.
    pnlFechamentoCambio = new Panel(esquerda, QStringLiteral("pnlFechamentoCambio"));
    cxDBDateEdit1 = Cria<DBDateEdit>(pnlFechamentoCambio, "cxDBDateEdit1", "DATA_FECHAMENTO_CAMBIO");
    DBEdit3 = Cria<DBCurrencyEdit>(pnlFechamentoCambio, "DBEdit3", "VALOR_FECHAMENTO_CAMBIO");
    DBEdit3->DisplayFormat = QStringLiteral("#,##0.0000");
    pnlFechamentoCambio->AddRow(S("Fechamento Câmbio"), Linha(pnlFechamentoCambio, {cxDBDateEdit1, DBEdit3}));
    esquerda->AddRow(pnlFechamentoCambio);

    AdrockDBCalcEdit4 = Cria<DBCurrencyEdit>(direita, "AdrockDBCalcEdit4", "DESCONTO");
    DBComboBox1 = new DBComboBox(direita, QStringLiteral("DBComboBox1"), {S("%"), S("$")}, nullptr,
                                 QStringLiteral("DESC_TIPO_DESCONTO"));
    DBDateEdit4 = Cria<DBDateEdit>(direita, "DBDateEdit4", "DATA_DESCONTO");
    direita->AddRow(S("Desconto"), Linha(direita, {AdrockDBCalcEdit4, DBComboBox1, new QLabel(S("Até")), DBDateEdit4}));
    DBEdit16 = Cria<DBCurrencyEdit>(direita, "DBEdit16", "DESCONTO_DIARIO");
    direita->AddRow(S("Desconto Diário"), Linha(direita, {DBEdit16, new QLabel(S("Até Vencimento"))}));
    DBEdit10 = Pesquisa(direita, "DBEdit10", "Banco Portador", "CODIGO_BANCO", "NOME_BANCO", "b_Banco", b_Banco, &DBText6);
    DBText6->setObjectName(QStringLiteral("DBText6"));
    DBEdit11 = Campo(direita, S("DBEdit11"), S("Nº Título Banco"), S("NUMERO_TITULO_BANCO"));
    DBText26 = SoLeitura(Campo<DBCurrencyEdit>(direita, S("DBText26"), S("Abatimento"), S("ABATIMENTO")));
    DBText7 = SoLeitura(Campo<DBCurrencyEdit>(direita, S("DBText7"), S("Valor Atualizado"), S("VALOR_ATUALIZADO")));
    Label45 = new Label(direita, QStringLiteral("Label45"), S("Cotação Dia"));
    DBText28 = SoLeitura(Cria<DBEdit>(direita, "DBText28", "COTACAO_DIA"));
    direita->AddRow(Linha(direita, {Label45, DBText28}));
    // The day's quotation starts hidden; resumoMoedas decides at the showing, and DBEdit4Exit
    // after a change of currency, whether it applies.
    Label45->setVisible(false);
    DBText28->setVisible(false);
    GroupBox4 = Grupo(direita, S("Usuários"));
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    // One row for each step in the title's life. The column names also serve as the object names
    // of the controls, so they have to stay distinct within the group.
    const struct {
        const char *rotulo, *usuario, *data;
    } usuarios[] = {{"Criação", "USUARIO_CRIACAO", "DATA_CRIACAO"},
                    {"Visto", "USUARIO_VISTO", "DATA_VISTO"},
                    {"Aprovação", "USUARIO_APROVACAO", "DATA_APROVACAO"},
                    {"Redirecionamento", "USUARIO_REDIRECIONAMENTO", "DATA_HORA_REDIRECIONAMENTO"}};
    for (const auto &u : usuarios) {
        DBEdit *data = SoLeitura(Cria<DBEdit>(GroupBox4, u.data, u.data));
        // A whole date and time ("19/12/2026 08:14:05").
        data->setMinimumWidth(data->fontMetrics().horizontalAdvance(QStringLiteral("28/12/2026 23:59:59")) + 16);
        GroupBox4->AddRow(S(u.rotulo), Linha(GroupBox4, {SoLeitura(Cria<DBEdit>(GroupBox4, u.usuario, u.usuario)), data}));
    }

    pgcObservacao = new PageControl(TabSheet1, QStringLiteral("pgcObservacao"));
    TabSheet1->AddRow(pgcObservacao);
    tbsObservacaoPagar = pgcObservacao->AddSheet(QStringLiteral("tbsObservacaoPagar"), S("Observação"));
    tbsObservacaoPagamentoEletronico =
        pgcObservacao->AddSheet(QStringLiteral("tbsObservacaoPagamentoEletronico"), S("Observação Pagamento Eletrônico"));
    edmObservacao = Cria<DBMemo>(tbsObservacaoPagar, "edmObservacao", "OBSERVACAO");
    tbsObservacaoPagar->AddRow(edmObservacao);
    LimitaTexto(edmObservacao, 1024);
    edmObservacaoPagEletronico = Cria<DBMemo>(tbsObservacaoPagamentoEletronico, "edmObservacaoPagEletronico",
                                              "OBSERVACAO_PAGFOR");
    tbsObservacaoPagamentoEletronico->AddRow(edmObservacaoPagEletronico);
    LimitaTexto(edmObservacaoPagEletronico, 40);
    for (DBMemo *m : {edmObservacao, edmObservacaoPagEletronico})
        m->setMaximumHeight(60);

    // --- "Favorecido" ---
    edtFavorecido = Pesquisa(tbFavorecido, "edtFavorecido", "Favorecido", "CODIGO_FAVORECIDO", "RAZAO_FAVORECIDO",
                             "btnFavorecido", btnFavorecido);
    lblCNPJ = new Label(tbFavorecido, QStringLiteral("lblCNPJ"), S("CNPJ"));
    DBTextCNPJ = SoLeitura(Cria<DBEdit>(tbFavorecido, "DBTextCNPJ", "CGC_FAVORECIDO"));
    tbFavorecido->AddRow(Linha(tbFavorecido, {lblCNPJ, DBTextCNPJ}));
    Texto(tbFavorecido, "DBTextBanco", "Banco", "BANCO_FAV");
    Texto(tbFavorecido, "DBTextAgencia", "Agência", "CODIGO_AGENCIA_FAV");
    Texto(tbFavorecido, "DBTextConta", "Conta", "CONTA_CORRENTE_FAV");

    // --- "Histórico Pagamento", "Conversão", "Títulos de Adiantamento" ---
    MontaHistorico();
    MontaVinculos();

    // --- Datasets of the tabs ---
    // Its statement, update object, events and the tab: MontaDistribuicao.
    Q_Custo_Titulo_Pagar = consulta("Q_Custo_Titulo_Pagar", QString());
    Q_Total = consulta("Q_Total", S(TituloPagarVinculosSQL::TotalAdiantamento));
    Q_NotaEntrada = consulta("Q_NotaEntrada", S(TituloPagarDetalheSQL::NotaEntrada));
    // Its statement, update object, events and the tab: MontaModalidades.
    Q_Titulo_Modalidade = consulta("Q_Titulo_Modalidade", QString());

    // --- "Ocorrências" ---
    Q_HistoricoOcorrencia = consulta("Q_HistoricoOcorrencia", S(TituloPagarOcorrenciaSQL::Lista));
    // Both calls rely on their queries existing: Q_Custo_Titulo_Pagar and Q_Titulo_Modalidade were
    // created above with an empty statement and get their text here. Opened before this point,
    // they would have nothing to run.
    MontaDistribuicao();
    MontaModalidades();
    ComandosDaTabela(TituloPagarOcorrenciaSQL::Tabela()).Aplica(UpdateOcorrencia);
    Q_HistoricoOcorrencia->SetUpdateObject(&UpdateOcorrencia);
    // With cached updates a post or delete stays in memory until ApplyUpdates sends it through the
    // statements of UpdateOcorrencia, and CommitUpdates then drops it from the pending list. Code
    // that posts directly has to make both calls.
    Q_HistoricoOcorrencia->SetCachedUpdates(true);
    Q_HistoricoOcorrencia->AfterInsert += [this](DataSet &d) { Q_HistoricoOcorrenciaAfterInsert(d); };
    Q_HistoricoOcorrencia->BeforePost += [this](DataSet &d) { Q_HistoricoOcorrenciaBeforePost(d); };
    Q_HistoricoOcorrencia->BeforeDelete += [this](DataSet &d) { Q_HistoricoOcorrenciaBeforeDelete(d); };
    DBGrid4 = new DBGrid(TabSheet5, QStringLiteral("DBGrid4"), Q_HistoricoOcorrencia);
    DBGrid4->SetReadOnly(true);
    // The position of each column matters to the click handler, which gets only a number: counting
    // from 0, the description added fifth is column 4, the one DBGrid4CellClick answers to. A
    // column inserted before it would shift that number.
    DBGrid4->AddColumn(QStringLiteral("ID_HISTORICO_OCORRENCIA"), S("Id"), 60);
    DBGrid4->AddColumn(QStringLiteral("DATA"), S("Data"), 80);
    DBGrid4->AddColumn(QStringLiteral("USUARIO"), S("Usuário"), 80);
    DBGrid4->AddColumn(QStringLiteral("ID_OCORRENCIA_PAGAR"), S("Ocorrência"), 70);
    DBGrid4->AddColumn(QStringLiteral("DESCRICAO_OCORRENCIA"), S("Descrição"), 180);
    DBGrid4->AddColumn(QStringLiteral("COMPLEMENTO"), S("Complemento"), 100);
    DBGrid4->AddColumn(QStringLiteral("OBSERVACAO_MOSTRAR"), S("Observação"), 250);
    b_add_ocorrencia = new SpeedButton(TabSheet5, QStringLiteral("b_add_ocorrencia"), S("Adiciona"));
    b_del_ocorrencia = new SpeedButton(TabSheet5, QStringLiteral("b_del_ocorrencia"), S("Exclui"));
    TabSheet5->AddRow(DBGrid4);
    TabSheet5->AddRow(Linha(TabSheet5, {b_add_ocorrencia, b_del_ocorrencia}));
    PopupMenuOcorrencia = new PopupMenu(this, QStringLiteral("PopupMenuOcorrencia"));
    // The menu item has no group of its own in the showing rules. It asks the button whether it is
    // enabled, so the Insert key obeys the same rules as the button.
    Adiciona2 = PopupMenuOcorrencia->Add(QStringLiteral("Adiciona2"), S("Adiciona"), QKeySequence(Qt::Key_Insert),
                                         [this](QObject *) {
                                             if (b_add_ocorrencia->isEnabled())
                                                 b_add_ocorrencia->Click();
                                         });
    Exclui2 = PopupMenuOcorrencia->Add(QStringLiteral("Exclui2"), S("Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                       [this](QObject *) {
                                           if (b_del_ocorrencia->isEnabled())
                                               b_del_ocorrencia->Click();
                                       });
    MenuDaGrade(this, PopupMenuOcorrencia, DBGrid4);
    b_add_ocorrencia->OnClick = [this](QObject *s) { b_add_ocorrenciaClick(s); };
    b_del_ocorrencia->OnClick = [this](QObject *s) { b_del_ocorrenciaClick(s); };
    connect(DBGrid4->View(), &QAbstractItemView::clicked, this,
            [this](const QModelIndex &i) { Application::RunHandler(DBGrid4, [this, i] { DBGrid4CellClick(i.column()); }); });

    // --- "Anexos" ---
    Q_TituloPagarAnexos = consulta("Q_TituloPagarAnexos", S(TituloPagarAnexosSQL::Lista));
    ComandosDaTabela(TituloPagarAnexosSQL::Tabela()).Aplica(UpdateAnexos);
    Q_TituloPagarAnexos->SetUpdateObject(&UpdateAnexos);
    Q_TituloPagarAnexos->SetCachedUpdates(true);
    Q_TituloPagarAnexos->AfterOpen += [this](DataSet &d) { Q_TituloPagarAnexosAfterOpen(d); };
    Q_TituloPagarAnexos->AfterInsert += [this](DataSet &d) { Q_TituloPagarAnexosAfterInsert(d); };
    Q_TituloPagarAnexos->BeforePost += [this](DataSet &d) { Q_TituloPagarAnexosBeforePost(d); };
    Q_TituloPagarAnexos->AfterPost += [this](DataSet &d) { Q_TituloPagarAnexosAfterPost(d); };
    cxGridAnexos = new DBGrid(tabAnexos, QStringLiteral("cxGridAnexos"), Q_TituloPagarAnexos);
    cxGridAnexos->SetReadOnly(true);
    cxGridAnexos->AddColumn(QStringLiteral("DESCRICAO"), S("Descrição"), 400);
    cxGridAnexos->AddColumn(QStringLiteral("NOME_ARQUIVO"), S("Arquivo"), 250);
    B_AdicionaAnexos = new SpeedButton(tabAnexos, QStringLiteral("B_AdicionaAnexos"), S("&Adiciona"), S("Adiciona Anexo"));
    B_ModificaAnexos = new SpeedButton(tabAnexos, QStringLiteral("B_ModificaAnexos"), S("&Modifica"), S("Modifica Anexo"));
    B_ExcluiAnexos = new SpeedButton(tabAnexos, QStringLiteral("B_ExcluiAnexos"), S("E&xclui   "), S("Exclui Anexo"));
    tabAnexos->AddRow(cxGridAnexos);
    tabAnexos->AddRow(Linha(tabAnexos, {B_AdicionaAnexos, B_ModificaAnexos, B_ExcluiAnexos}));
    PopupMenuAnexos = new PopupMenu(this, QStringLiteral("PopupMenuAnexos"));
    // The menu is made from the buttons, so name, caption and permission have one source. The
    // caption is trimmed because "E&xclui   " carries spaces for the button's width. Each lambda
    // keeps its own copy of b; a reference to the loop variable would be dead by the time the item
    // is chosen.
    for (SpeedButton *b : {B_AdicionaAnexos, B_ModificaAnexos, B_ExcluiAnexos})
        PopupMenuAnexos->Add(b->objectName() + QStringLiteral("Menu"), b->Caption().trimmed(), {}, [b](QObject *) {
            if (b->isEnabled())
                b->Click();
        });
    MenuDaGrade(this, PopupMenuAnexos, cxGridAnexos);
    B_AdicionaAnexos->OnClick = [this](QObject *s) { B_AdicionaAnexosClick(s); };
    B_ModificaAnexos->OnClick = [this](QObject *s) { B_ModificaAnexosClick(s); };
    B_ExcluiAnexos->OnClick = [this](QObject *s) { B_ExcluiAnexosClick(s); };
    cxGridAnexos->OnDblClick = [this](QObject *s) { cxGridAnexosDBTVDblClick(s); };
    connect(cxGridAnexos->View(), &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        // Column 1 is the file name, added second to this grid. A click on the description does
        // nothing here.
        if (i.column() == 1)
            Application::RunHandler(cxGridAnexos, [this] { cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(); });
    });
    MontaNotasEntrada();
    B_AnexosNotaEntrada->OnClick = [this](QObject *s) { B_AnexosNotaEntradaClick(s); };

    // --- Handlers ---
    const auto saida = [this](EditEvents *e, void (TF_Titulo_Pagar_Detalhe::*h)(QObject *)) {
        e->OnExit = [this, h](QObject *s) { (this->*h)(s); };
    };
    const auto clique = [this](SpeedButton *b, void (TF_Titulo_Pagar_Detalhe::*h)(QObject *)) {
        b->OnClick = [this, h](QObject *s) { (this->*h)(s); };
    };
    using T = TF_Titulo_Pagar_Detalhe;
    saida(DBEdit20, &T::DBEdit20Exit);
    saida(DBEdit13, &T::DBEdit13Exit);
    saida(DBEdit15, &T::DBEdit15Exit);
    saida(DBEdit1, &T::DBEdit1Exit);
    saida(DBEdit2, &T::DBEdit2Exit);
    saida(DBEdit18, &T::DBEdit18Exit);
    saida(edtFavorecido, &T::edtFavorecidoExit);
    saida(DBDateEdit2, &T::DBDateEdit2Exit);
    saida(DBDateEdit3, &T::DBDateEdit3Exit);
    saida(DBEdit4, &T::DBEdit4Exit);
    saida(DBEdit7, &T::DBEdit7Exit);
    // The exchange closing value shares the exit of the title's value, so leaving it also updates
    // the cost lines and works out the percentages again.
    saida(DBEdit3, &T::DBEdit7Exit);
    saida(dbMultaPerc, &T::dbMultaPercExit);
    saida(DBEdit8, &T::DBEdit8Exit);
    // The discount date shares the exit of the fine because that handler checks the date against
    // the due date before the net value is worked out.
    saida(DBDateEdit4, &T::DBEdit8Exit);
    saida(dbMoraPerc, &T::dbMoraPercExit);
    saida(DBEdit9, &T::DBEdit9Exit);
    saida(DBEdit12, &T::DBEdit12Exit);
    saida(AdrockDBCalcEdit4, &T::AdrockDBCalcEdit4Exit);
    saida(DBEdit16, &T::DBEdit16Exit);
    saida(dbEdtTaxaBoleto, &T::dbEdtTaxaBoletoExit);
    saida(DBEdit10, &T::DBEdit10Exit);
    clique(b_Empresa, &T::b_EmpresaClick);
    clique(B_Local, &T::B_LocalClick);
    clique(B_Especie, &T::B_EspecieClick);
    clique(b_Fornecedor, &T::b_FornecedorClick);
    clique(B_Contrato, &T::B_ContratoClick);
    clique(b_Matricula, &T::b_MatriculaClick);
    clique(btnFavorecido, &T::btnFavorecidoClick);
    clique(b_indice, &T::b_indiceClick);
    clique(b_Banco, &T::b_BancoClick);
    RG_Origem->OnClick = [this](QObject *s) { RG_OrigemClick(s); };
    RG_Origem->OnChange = [this](QObject *s) { RG_OrigemChange(s); };
    PageControl1->OnChange = [this](QObject *s) { PageControl1Change(s); };
    // The origin group and the discount type are no edits: their entry and
    // exit follow the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *agora) {
        // True for the control itself and for what lies inside it. The null test comes first
        // because Qt reports null when no widget of the application has or had the focus.
        const auto dentro = [](QWidget *w, QWidget *c) { return w && (w == c || c->isAncestorOf(w)); };
        if (!isVisible())
            return;
        // Entering means coming from outside the group. A move from one radio button to another
        // has both ends inside, so it does not overwrite the origin remembered for a refusal.
        if (!dentro(antes, RG_Origem) && dentro(agora, RG_Origem))
            Application::RunHandler(RG_Origem, [this] { RG_OrigemEnter(RG_Origem); });
        // Leaving counts only when the focus lands elsewhere in this window. When a message box or
        // another program takes it, the new widget is null or in another window, and the exit
        // handler does not run.
        if (dentro(antes, RG_Origem) && !dentro(agora, RG_Origem) && dentro(agora, this))
            Application::RunHandler(RG_Origem, [this] { RG_OrigemExit(RG_Origem); });
        if (antes == DBComboBox1 && dentro(agora, this))
            Application::RunHandler(DBComboBox1, [this] { DBComboBox1Exit(DBComboBox1); });
    });
    // The groups of controls of the showing rules.
    using G = GrupoControle;
    // Fills the map that ligaGrupo and GrupoLigado work on. Rules name groups and never controls,
    // so a control missing from its group simply keeps its last state when the rules are applied.
    const auto grupo = [this](G g, std::initializer_list<QObject *> controles) {
        ControlesDoGrupo[g] = QList<QObject *>(controles);
    };
    grupo(G::Origem, {RG_Origem});
    // The same control stands in two groups on purpose: Origem enables or disables it, while
    // OrigemGravavel changes only whether it can be written.
    grupo(G::OrigemGravavel, {RG_Origem});
    grupo(G::EmpresaLocal, {DBEdit13, B_Local});
    grupo(G::Empresa, {DBEdit20, b_Empresa});
    grupo(G::Especie, {DBEdit15, B_Especie});
    grupo(G::Numero, {DBEdit1});
    grupo(G::Fornecedor, {DBEdit2, b_Fornecedor});
    grupo(G::Contrato, {DBEdit18, B_Contrato});
    grupo(G::Matricula, {b_Matricula});
    grupo(G::Documento, {dbdtDocumento});
    grupo(G::Emissao, {DBDateEdit1});
    grupo(G::Vencimentos, {DBDateEdit2, DBDateEdit3});
    grupo(G::Indice, {DBEdit4, b_indice});
    grupo(G::Valor, {DBEdit7});
    grupo(G::Desconto, {AdrockDBCalcEdit4, DBComboBox1, DBDateEdit4});
    grupo(G::Encargos, {dbMultaPerc, dbMoraPerc, DBEdit12, DBEdit8, DBEdit9, DBEdit16, DBEdit14});
    grupo(G::Banco, {DBEdit10, b_Banco, DBEdit11});
    grupo(G::TaxaBoleto, {dbEdtTaxaBoleto});
    grupo(G::Observacao, {edmObservacao});
    grupo(G::ObservacaoPagFor, {edmObservacaoPagEletronico});
    grupo(G::Custos, {b_adiciona, b_modifica, b_exclui});
    // b_modifica also belongs to Custos, so the order of the rules decides its final state. Custos
    // off followed by AlteraLinhas on leaves b_adiciona and b_exclui off and b_modifica on; the
    // reverse order would leave all three off.
    grupo(G::AlteraLinhas, {b_modifica, SpeedButton2, SpeedButton3});
    grupo(G::MenuCustos, {Adiciona1, Modifica1, Exclui1});
    grupo(G::Parcela, {b_parcela});
    grupo(G::Novo, {B_Novo, Novo1});
    grupo(G::Ocorrencias, {b_add_ocorrencia, b_del_ocorrencia});
    grupo(G::Anexos, {cxGridAnexos});
    // Empty because this group is a tab and a label rather than a set of switched controls;
    // ligaGrupo and GrupoLigado handle it before they look at the map.
    grupo(G::AbaNotaEntrada, {});

    // The invoices of the title are unlinked inside its save when the user
    // agreed to it.
    OnCommit = [this](int Operacao) {
        // Operation 0 is the save, and others do nothing here. Both calls run within that save, so
        // the unlinking and the cost lines stand or fall with the title. Gravar does not go
        // through this hook and makes the same two calls in the same order.
        if (Operacao == 0) {
            desvinculaNotasPendentes();
            regeneraCustosPendentes();
        }
    };
}

// Creates a query on the shared connection with this window as its parent. An empty statement is
// allowed for a query whose text is set later, as long as it is set before the first opening.
Query *TF_Titulo_Pagar_Detalhe::consulta(const char *Nome, const QString &Sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), this);
    q->setObjectName(QString::fromLatin1(Nome));
    q->SQL.SetText(Sql);
    return q;
}

// --- The frame ----------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::FormCreate(QObject *Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    // Each child window is kept twice: in the global that other code uses and in a member that
    // records which instance this window created. FormDestroy needs the member to tell its own
    // windows from those of another instance.
    F_Custo = F_Titulo_Pagar_Detalhe_Custo = Form::CreateForm<TF_Titulo_Pagar_Detalhe_Custo>(nullptr);
    F_Modalidade = F_Titulo_Pagar_Detalhe_Modalidade = Form::CreateForm<TF_Titulo_Pagar_Detalhe_Modalidade>(this);
    F_Parcelas = F_GerarParcelasContasPagar = Form::CreateForm<TF_GerarParcelasContasPagar>(nullptr);
    F_Ocorrencia = F_Titulo_Pagar_Detalhe_Ocorrencia = Form::CreateForm<TF_Titulo_Pagar_Detalhe_Ocorrencia>(nullptr);
    F_Anexos = F_Titulo_Pagar_Detalhe_Anexos = Form::CreateForm<TF_Titulo_Pagar_Detalhe_Anexos>(nullptr);
    // The attachment window saves the row, and this hook then stores the bytes of the chosen file
    // within the same save. Return titles do not save through that window;
    // Q_TituloPagarAnexosAfterPost does the work for them.
    F_Anexos->OnCommit = [this](int Operacao) {
        if (Operacao == 0)
            gravaConteudoEscolhido();
    };
}

void TF_Titulo_Pagar_Detalhe::FormDestroy(QObject *Sender)
{
    // The global is cleared only while it still points to this window's own child, so a newer
    // instance keeps its globals. The member is set to null before Free runs, so code called
    // during the release does not find a pointer to a window being destroyed. A child that was
    // never created is skipped.
    const auto libera = [](auto *&janela, auto *&global) {
        if (global == janela)
            global = nullptr;
        if (janela)
            std::exchange(janela, nullptr)->Free();
    };
    libera(F_Custo, F_Titulo_Pagar_Detalhe_Custo);
    libera(F_Modalidade, F_Titulo_Pagar_Detalhe_Modalidade);
    libera(F_Parcelas, F_GerarParcelasContasPagar);
    libera(F_Ocorrencia, F_Titulo_Pagar_Detalhe_Ocorrencia);
    libera(F_Anexos, F_Titulo_Pagar_Detalhe_Anexos);
    TF_DetailGrid2::FormDestroy(Sender);
}

// The rules run from general to particular and the last one wins, because many switch the same
// controls: first the approval situation, then the way of opening, the configuration, the currency
// and the origin. The colours come after them because they are read from the final state. Moving a
// block therefore changes the result even when its own conditions stay the same.
void TF_Titulo_Pagar_Detalhe::FormShow(QObject *Sender)
{
    DataSet &t = titulo();
    const auto coluna = [&t](const char *c) { return t.FieldByName(S(c)).AsString(); };
    const Variant chave = t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value();
    const bool metodoC = RetornaConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString() == QLatin1String("METODO_C");
    // A wish to unlink invoices belongs to one showing. Left over from an earlier title, it would
    // be carried out by the first save of this one.
    desvincularNotas_ = Variant();

    pgcObservacao->SetActivePage(tbsObservacaoPagar);
    LeiauteCompensacao(coluna("ORIGEM") == QLatin1String("A"));
    // The designed statement, kept at the first showing: the openings
    // replace its filter marker in the query's own text.
    if (sql_baixa.isEmpty())
        sql_baixa = Q_Baixa->SQL.Text();
    Label6->setText(metodoC ? S("Movimento") : S("Emissão"));
    // Takes the first control of the header that can be used, in reading order, with DBEdit15 as
    // the untested last resort. While the window is not visible, podeFocar refuses RG_Origem and
    // the choice moves on to DBEdit13.
    FirstTabField = podeFocar(RG_Origem) ? static_cast<QWidget *>(RG_Origem)
                    : DBEdit13->isEnabled() ? DBEdit13
                    : DBEdit20->isEnabled() ? DBEdit20
                                            : DBEdit15;
    TF_DetailGrid2::FormShow(Sender);
    plano_contas_unificado = RetornaConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    if (PageControl1->isTabVisible(PageControl1->indexOf(TabSheet1)))
        PageControl1->SetActivePage(TabSheet1);
    // The other amounts take over the display format of VALOR, so that they all show the same
    // number of decimals. Only the presentation changes, not the stored values.
    const QString formato = t.FieldByName(QStringLiteral("VALOR")).DisplayFormat();
    for (const char *c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO", "VALOR_PAGO", "VALOR_LIQUIDO", "DESCONTO",
                          "DESCONTO_DIARIO"})
        t.FieldByName(S(c)).SetDisplayFormat(formato);
    resumoMoedas();
    abreBaixa();
    abreDadosDasAbas();

    // A missing origin becomes "M", but only while the record is being edited, since a record that
    // is only viewed cannot be written.
    if (editando() && coluna("ORIGEM").isEmpty())
        t.FieldByName(QStringLiteral("ORIGEM")).SetAsString(QStringLiteral("M"));
    // Read after the default above, so a new title already counts as "M" in the rules that follow.
    const QString origem = coluna("ORIGEM");
    if (PedidoChequeEfetuado(chave))
        Dialogs::MessageDlg(S("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !"),
                            MsgDlgType::Information, mbOK);

    // Editing by the record's state and the title's approval situation.
    SituacaoExibicao situacao;
    situacao.Inserindo = t.State() == DataSetState::Insert;
    situacao.AprovacaoPagamento = RetornaConfiguracao(QStringLiteral("APROVACAO_PAGAMENTO")).toInt() == 1;
    situacao.Situacao = coluna("SITUACAO_APROVACAO");
    situacao.Origem = origem;
    // The first case names the main situation, which the conditions below test; the whole list is
    // applied in its order, so a later case can refine an earlier one.
    const std::vector<CasoExibicao> casos = CasosPorSituacao(situacao);
    for (CasoExibicao c : casos)
        AplicaCaso(c);
    const bool comNotas = origem == QLatin1String("M") || origem == QLatin1String("T") || origem == QLatin1String("A");
    // Only a new or a not yet approved title decides here, by its origin, whether the invoice tab
    // is shown; in other situations this step leaves the tab alone.
    if (!casos.empty() && (casos[0] == CasoExibicao::Insercao || casos[0] == CasoExibicao::NaoAprovado))
        mostraNotaEntrada(comNotas);
    if (!casos.empty() && casos[0] != CasoExibicao::Insercao) {
        empresaPorReplicacao();
        if (casos[0] != CasoExibicao::NaoAprovado) {
            // An empty answer leaves both the flag and the buttons as the cases set them. A given
            // answer is also stored in altera_distribuicao, because AtivaDesativaControle below
            // switches the buttons again and needs it.
            if (const std::optional<bool> altera = AlteraDistribuicaoUsuario()) {
                altera_distribuicao = *altera;
                ligaGrupo(GrupoControle::Custos, *altera);
            }
        }
    }
    // A title that carries both an integration date and a number other than zero gets its origin
    // opened again, whatever the cases above decided.
    if (!t.FieldByName(QStringLiteral("DATA_INTEGRACAO")).IsNull() &&
        t.FieldByName(QStringLiteral("NUMERO_RECNO_DATAFLEX")).AsFloat() != 0)
        RG_Origem->setEnabled(true);
    // Starts at zero for each showing; FormClose searches the list again only when it finds 1.
    gerou_parcela = 0;
    AtivaDesativaControle();

    if (metodoC) {
        const TituloMetodoC local = LeTituloMetodoC(chave);
        if (local.recno) {
            ligaGrupo(GrupoControle::EmpresaLocal, true);
            ligaGrupo(GrupoControle::Fornecedor, true);
        }
        if (editando()) {
            // A title with recno keeps the local company open. Otherwise an edited title needs
            // more than one day between the server's date and the original due date: with the
            // server on the 10th, a due date on the 12th gives 2 and opens it, while the 11th
            // gives 1 and does not. The test after this can still open it by situation. A new
            // title without recno ends with the field closed.
            bool liga = local.recno;
            if (!liga && t.State() == DataSetState::Edit) {
                const QDate venc = t.FieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).AsDateTime().toQDate();
                liga = RetornaDataHoraServidor().toQDate().daysTo(venc) > 1;
            }
            if (t.State() == DataSetState::Edit && ((Lista && Lista->titulo) || local.situacao == QLatin1String("N")))
                liga = true;
            ligaGrupo(GrupoControle::EmpresaLocal, liga);
        }
    }
    // A new title of a merchandise return takes the return's company,
    // customer and value (a stored title keeps its own).
    if (devolucao() && t.State() == DataSetState::Insert) {
        t.FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(Lista->v_EmpresaDevolucao);
        t.FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).SetAsFloat(Lista->v_ClienteDevolucao);
        t.FieldByName(QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"))
            .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_MAT.FORNECEDOR"), QStringLiteral("RAZAO_SOCIAL"),
                                        QStringLiteral("CODIGO_FORNECEDOR"), QString(), Lista->v_ClienteDevolucao));
        t.FieldByName(QStringLiteral("VALOR")).SetAsFloat(Lista->v_ValorDevolucao);
        t.FieldByName(QStringLiteral("DATA_EMISSAO")).SetValue(Variant(RetornaDataHoraServidor()));
        B_Novo->SetEnabled(false);
        Novo1->SetEnabled(false);
        if (podeFocar(DBEdit1))
            DBEdit1->setFocus();
    }
    // Once paid, the title keeps its currency.
    if (DBEdit4->isEnabled() && !Q_Baixa->IsEmpty())
        ligaGrupo(GrupoControle::Indice, false);
    // A new title always has its company open, even when an earlier rule closed it because of data
    // replication.
    if (t.State() == DataSetState::Insert) {
        ligaGrupo(GrupoControle::Empresa, true);
    }
    AplicaLocalCobrancaUsuario();
    AjustaPlanoContas();

    // Only a conversion keeps "Conversão" (and then its origin as a whole);
    // "Folha Pagamento" and "Adiantamento" are never chosen here.
    for (int i = 0; i < RG_Origem->Values.size(); ++i) {
        const QString &v = RG_Origem->Values[i];
        if (v == QLatin1String("O") && origem != QLatin1String("O"))
            RG_Origem->SetItemEnabled(i, false);
        if ((v == QLatin1String("L") && editando()) || v == QLatin1String("A"))
            RG_Origem->SetItemEnabled(i, false);
    }
    if (origem == QLatin1String("O"))
        RG_Origem->setEnabled(false);
    if (origem == QLatin1String("L"))
        AplicaCaso(CasoExibicao::FolhaPagamento);
    ExibeFechamentoCambio();
    if (origem == QLatin1String("A"))
        AplicaCaso(CasoExibicao::Adiantamento);
    if (!t.FieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA")).IsNull()) {
        // A title of an invoice's entry taxation: only its notes, its
        // occurrences and the change of its cost lines and modalities remain.
        HabilitaControles(Panel1, false);
        HabilitaControles(PageControl1, false);
        // The case comes after everything has been switched off, because it switches a few groups
        // on again. In the other order the general switch-off would undo it.
        AplicaCaso(CasoExibicao::TributacaoEntrada);
        // The grids stay usable to pick the occurrence, cost line or modality acted on.
        for (QWidget *w : std::initializer_list<QWidget *>{DBGrid4, DBGrid1, DBGrid2})
            w->setEnabled(true);
    }
    habilita_origem_previsao();
    AbreVinculos();
    const bool contrato = origem == QLatin1String("T");
    B_Novo->setVisible(!contrato);
    // The approval view hid the item before showing: it stays hidden.
    Novo1->SetVisible(!contrato && !aprovacao);
    if (contrato) {
        AplicaCaso(CasoExibicao::Contrato);
        Novo1->SetShortCut(QKeySequence());
    }
    if (origem == QLatin1String("M"))
        AplicaCaso(CasoExibicao::NotaEntrada);
    // The colours are taken from the enabled state, so this has to follow the rules above; painted
    // earlier, a field closed later would stay white.
    pintaPorEstado();
    HabilitaDataEmissao();
    abreHistoricoCancelamento();

    // Remembers the stored origin as the one to return to on a refusal. The change handler is then
    // called by hand, so that the contract and document fields fit this title even when the radio
    // group itself reported no change.
    oldOrigem = RG_Origem->ItemIndex();
    RG_OrigemChange(RG_Origem);
}

void TF_Titulo_Pagar_Detalhe::AplicaCaso(CasoExibicao Caso)
{
    // Rules are applied in their listed order. Two of them may touch the same control, and then
    // the later one decides.
    for (const RegraControle &r : RegrasDoCaso(Caso))
        ligaGrupo(r.Grupo, r.Liga);
}

// Switches one group in the way that fits each kind of control. Menu items are no widgets and are
// tested first; the origin's write lock and the memos must be caught before the general widget
// branch, which would disable them instead of making them read-only.
void TF_Titulo_Pagar_Detalhe::ligaGrupo(GrupoControle Grupo, bool Liga)
{
    if (Grupo == GrupoControle::AbaNotaEntrada) {
        mostraNotaEntrada(Liga);
        return;
    }
    for (QObject *o : ControlesDoGrupo[Grupo]) {
        if (auto *m = qobject_cast<MenuItem *>(o)) {
            m->SetEnabled(Liga);
        } else if (Grupo == GrupoControle::OrigemGravavel) {
            // Touches only the write lock. The enabled state of the same radio group belongs to
            // GrupoControle::Origem and stays as it was.
            RG_Origem->ReadOnly = !Liga;
        } else if (auto *memo = qobject_cast<DBMemo *>(o)) {
            // A note is made read-only, never switched off (it can still be read).
            if (Liga)
                memo->setEnabled(true);
            memo->SetReadOnly(!Liga);
        } else if (auto *w = qobject_cast<QWidget *>(o)) {
            // Edits and combo boxes get two settings, the one of HabilitaEdicaoCampo and the
            // enabled state; buttons and other widgets have only the latter.
            if (dynamic_cast<EditEvents *>(w) || qobject_cast<DBComboBox *>(w))
                HabilitaEdicaoCampo(w, Liga);
            w->setEnabled(Liga);
        }
    }
}

// Reads back what ligaGrupo sets and answers true only when no control of the group is off or
// read-only. With shared controls a group can be partly on, and that counts as off.
bool TF_Titulo_Pagar_Detalhe::GrupoLigado(GrupoControle Grupo) const
{
    if (Grupo == GrupoControle::AbaNotaEntrada)
        return PageControl1->isTabVisible(PageControl1->indexOf(TabSheet6));
    const auto it = ControlesDoGrupo.find(Grupo);
    // A group that was never filled answers false, while one filled with no controls passes the
    // loop and answers true. The search uses find because this method is const and the map's index
    // operator would add an entry.
    if (it == ControlesDoGrupo.end())
        return false;
    for (QObject *o : it->second) {
        if (auto *m = qobject_cast<MenuItem *>(o)) {
            if (!m->Enabled())
                return false;
        } else if (Grupo == GrupoControle::OrigemGravavel) {
            if (RG_Origem->ReadOnly)
                return false;
        } else if (auto *memo = qobject_cast<DBMemo *>(o)) {
            if (memo->isReadOnly() || !memo->isEnabled())
                return false;
        } else if (auto *w = qobject_cast<QWidget *>(o)) {
            if (!w->isEnabled())
                return false;
            if (auto *e = qobject_cast<QLineEdit *>(w); e && e->isReadOnly())
                return false;
        }
    }
    return true;
}

void TF_Titulo_Pagar_Detalhe::empresaPorReplicacao()
{
    // With data replication set to 1 the company is closed, otherwise open. Both the showing and
    // the way of opening call this, so the rule is kept in one place.
    ligaGrupo(GrupoControle::Empresa, RetornaConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() != 1);
}

void TF_Titulo_Pagar_Detalhe::AtivaDesativaControle()
{
    // Zero stands for no permission to change: it stays when there is no list, when its query is
    // closed and when the query has no row.
    int alteraTitulo = 0;
    if (Lista && Lista->Q_BloqueiaAlteracaoTitulo->Active() && !Lista->Q_BloqueiaAlteracaoTitulo->IsEmpty())
        alteraTitulo = Lista->Q_BloqueiaAlteracaoTitulo->FieldByName(QStringLiteral("ALTERA_TITULO_PAGAR")).AsInteger();
    // No case means that the way of opening has nothing to add, and the state left by the
    // situation rules stays, the company field included.
    const std::vector<CasoExibicao> casos = CasosPorAbertura(aprovacao, AtivaOuDesativa, alteraTitulo);
    if (casos.empty())
        return;
    empresaPorReplicacao();
    for (CasoExibicao c : casos)
        AplicaCaso(c);
    // The cases just applied may have switched the cost buttons, so the user's own permission is
    // put back on top of them.
    if (!AtivaOuDesativa)
        ligaGrupo(GrupoControle::Custos, altera_distribuicao);
}

void TF_Titulo_Pagar_Detalhe::habilita_origem_previsao()
{
    // Concerns only a stored forecast being edited whose approval situation is "N" or "V". A new
    // title, or any other origin, keeps what the rules before decided.
    if (!MainTable || MainTable->State() != DataSetState::Edit || OrigemEscolhida() != QLatin1String("P"))
        return;
    const QString situacao = MainTable->FieldByName(QStringLiteral("SITUACAO_APROVACAO")).AsString();
    if (situacao != QLatin1String("N") && situacao != QLatin1String("V"))
        return;
    for (GrupoControle g : {GrupoControle::Vencimentos, GrupoControle::Valor, GrupoControle::Numero,
                            GrupoControle::Especie, GrupoControle::Observacao, GrupoControle::ObservacaoPagFor,
                            GrupoControle::Custos})
        ligaGrupo(g, true);
    RG_Origem->setEnabled(true);
    // Only position 3, "Outras Despesas", can still be chosen, so a forecast can turn into an
    // expense and into nothing else. With the academic option there are eight positions and the
    // loop stops before the last, "L", which FormShow has already switched off for a record being
    // edited.
    for (int i = 0; i < 7 && i < RG_Origem->Values.size(); ++i)
        RG_Origem->SetItemEnabled(i, i == 3);
}

void TF_Titulo_Pagar_Detalhe::HabilitaDataEmissao()
{
    // The list decides whether the issue date is open; without a list or a title it is closed. The
    // field is painted here as well, because this runs after pintaPorEstado in FormShow.
    const bool liga = MainTable && Lista && Lista->habilitarDataEmissao(*MainTable);
    DBDateEdit1->setEnabled(liga);
    Pinta(DBDateEdit1, liga ? QColor(Qt::white) : CorDesabilitada());
}

void TF_Titulo_Pagar_Detalhe::pintaPorEstado()
{
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit20, DBEdit15, DBEdit1, DBEdit7, DBEdit2, DBEdit4,
                                                        DBDateEdit1, DBDateEdit2, DBDateEdit3})
        Pinta(w, w->isEnabled() ? QColor(Qt::white) : CorDesabilitada());
    Pinta(DBComboBox1, DBComboBox1->isEnabled() ? QColor(Qt::white) : CorDesabilitada());
}

void TF_Titulo_Pagar_Detalhe::resumoMoedas()
{
    const ResumoMoedas r = LeResumoMoedas(titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    const auto entre = [](const QString &cifra) { return QStringLiteral(" (") + cifra + QStringLiteral(") "); };
    // The captions start from their designed texts: a second showing does
    // not append the symbols again.
    lbMoedaNacional->SetCaption(S("Moeda Nacional") + (r.existe ? entre(r.nacional) : QString()));
    const Variant indice = titulo().FieldByName(QStringLiteral("CODIGO_INDICE")).Value();
    // A title without a currency counts as national here, so it does not bring up the foreign
    // panels.
    const bool estrangeira = !indice.isNull() && indice.toDouble() != r.moedaNacional;
    AjustaPaineisMoeda(estrangeira);
    QString estrangeiraTitulo = estrangeira ? RetornaCifraMoeda(indice) : r.estrangeira1;
    LbEstrangeira1->SetCaption(S("Liquidado"));
    LbEstrangeira2->SetCaption(S("Liquidado"));
    bool linha1 = false, linha2 = false;
    // The foreign lines need a summary with at least one sign of foreign money: a currency symbol,
    // the international account or a payment symbol. With none of them both lines stay hidden.
    if (r.existe && !(r.estrangeira1.isEmpty() && r.contaInternacional == 0 && r.pagamento1.isEmpty())) {
        // Without a payment symbol and without an international account, one line shows the
        // title's own foreign symbol: with "US$" it reads "Liquidado (US$) " and the second line
        // stays hidden. Otherwise the lines follow the payments: "US$" and "EUR" give two lines,
        // one symbol gives only the first.
        if (r.contaInternacional != 1 && r.pagamento1.isEmpty()) {
            linha1 = true;
            LbEstrangeira1->SetCaption(S("Liquidado") + entre(r.estrangeira1));
        } else {
            estrangeiraTitulo += entre(r.pagamento1);
            linha1 = !r.pagamento1.isEmpty();
            linha2 = !r.pagamento2.isEmpty();
            LbEstrangeira1->SetCaption(S("Liquidado") + entre(r.pagamento1));
            LbEstrangeira2->SetCaption(S("Liquidado") + entre(r.pagamento2));
        }
    }
    lbMoedaEstrangeira->SetCaption(estrangeiraTitulo);
    // Each foreign line shows or hides with its value; "Em Aberto" follows
    // right below the last line shown and the summary keeps no empty room.
    for (QWidget *w : std::initializer_list<QWidget *>{LbEstrangeira1, DBText27})
        w->setVisible(linha1);
    for (QWidget *w : std::initializer_list<QWidget *>{LbEstrangeira2, DBText15})
        w->setVisible(linha2);
    // The day's quotation is shown for a third currency only, one that is neither the national one
    // nor the first foreign one of the summary.
    const bool cotacao = !indice.isNull() && indice.toDouble() != r.moedaNacional && indice.toDouble() != r.moedaEstrangeira1;
    Label45->setVisible(cotacao);
    DBText28->setVisible(cotacao);
}

void TF_Titulo_Pagar_Detalhe::abreDadosDasAbas()
{
    abreResumo();
    abreCotacao();
    AbreCustos();
    v_nota_entrada_fechado = NotaEntradaFechada(titulo().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
    AbreModalidades();
    AbreTotalModalidade();
    AbreOcorrencias();
    AbreAnexos();
    abreCancelamentosPagFor();
    reabreNotaEntrada();
    abrePorTitulo(Q_TipoBaixa, QStringLiteral("CHAVE"));
    MostraResumo();
}

// Throws a readable error instead of letting a null table crash the caller. Methods that may run
// with no title attached test MainTable themselves and do not come through here.
DataSet &TF_Titulo_Pagar_Detalhe::titulo() const
{
    if (!MainTable)
        throw Exception(S("Título a pagar não informado"));
    return *MainTable;
}

bool TF_Titulo_Pagar_Detalhe::editando() const
{
    return MainTable && (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert);
}

// True while the list works for a merchandise return. Saving, attachments and occurrences then
// write directly, without the question or the transaction of their own windows, because the
// caller's work already surrounds them.
bool TF_Titulo_Pagar_Detalhe::devolucao() const
{
    return Lista && Lista->utiliza_devolucao == 1;
}

void TF_Titulo_Pagar_Detalhe::defineCampo(const char *Coluna, const Variant &Valor)
{
    // A column can be written only while the record is in edit or insert, so a search on a title
    // that is merely being viewed first puts it into edit.
    if (!editando())
        titulo().Edit();
    titulo().FieldByName(S(Coluna)).SetValue(Valor);
}

void TF_Titulo_Pagar_Detalhe::B_GravaClick(QObject *Sender)
{
    // What is still typed in the focused field reaches its column first.
    if (auto *e = dynamic_cast<EditEvents *>(ActiveControl()))
        e->CommitText();
    DataSet &t = titulo();
    if (t.FieldByName(QStringLiteral("NUMERO_TITULO")).AsString().trimmed().isEmpty()) {
        Dialogs::MessageDlg(S("Numero do Titulo Precisa Ser Preenchido !"), MsgDlgType::Error, mbOK);
        // The user has already seen the message, so the save is broken off with Abort, which
        // carries no text of its own. Both required fields are checked before the record is
        // touched.
        throw Abort();
    }
    if (t.FieldByName(QStringLiteral("CODIGO_ESPECIE")).AsString().trimmed().isEmpty()) {
        Dialogs::MessageDlg(S("Espécie de Título não permitida para o usuário! Por favor, verifique!"),
                            MsgDlgType::Error, mbOK);
        throw Abort();
    }
    if (!editando())
        t.Edit();
    // A return title is stored by Gravar and the window closes at once, without the general save.
    // Gravar leaves the record in edit, and FormClose cancels that at the end.
    if (devolucao()) {
        Gravar(MainTable);
        Close();
        return;
    }
    TF_DetailGrid2::B_GravaClick(Sender);
}

// The steps before and after the general save. The amount by portfolio changes the record, so it
// has to be applied first. The unlinking itself happens inside the save, through OnCommit.
void TF_Titulo_Pagar_Detalhe::Grava()
{
    aplicaValorCarteira();
    TF_DetailGrid2::Grava();
    // Reached only when the save succeeded. After an exception the wish stays, so a second attempt
    // still unlinks the invoices.
    desvincularNotas_ = Variant();
    if (AposGravar)
        AposGravar();
}

// The save of a return title. It opens no transaction of its own, so the work belongs to the one
// the caller holds, and it returns the record to edit so that the user can go on.
void TF_Titulo_Pagar_Detalhe::Gravar(Query *Tabela)
{
    try {
        if (Tabela == MainTable)
            aplicaValorCarteira();
        Tabela->Post();
        // The title is sent first, then the invoices are unlinked and the cost lines made again,
        // and only then is the cache emptied. A failure in between leaves the changes pending, so
        // they can be sent again.
        Tabela->ApplyUpdates();
        desvinculaNotasPendentes();
        regeneraCustosPendentes();
        Tabela->CommitUpdates();
        desvincularNotas_ = Variant();
        if (AposGravar)
            AposGravar();
        Tabela->Edit();
    } catch (...) {
        // Post has already taken the record out of edit when a later step fails. It is put back,
        // so that the user can correct the title, and the error goes on to the caller.
        if (Tabela->State() == DataSetState::Browse)
            Tabela->Edit();
        throw;
    }
}

void TF_Titulo_Pagar_Detalhe::desvinculaNotasPendentes()
{
    // The variant holds the key of the title whose invoices the user agreed to unlink; null means
    // that nothing was agreed.
    if (!desvincularNotas_.isNull())
        DesvinculaNotasTitulo(desvincularNotas_);
}

void TF_Titulo_Pagar_Detalhe::B_NovoClick(QObject *Sender)
{
    // The current title's cost lines are completed and its apportionment checked before the window
    // moves on to a new record. Called afterwards, both would deal with the new title.
    GeraCustoTituloPagar();
    Verifica_Rateio();
    if (!editando())
        titulo().Edit();
    TF_DetailGrid2::B_NovoClick(Sender);
    b_parcela->SetEnabled(true);
    if (B_Novo->Enabled())
        RG_Origem->setFocus();
    // A new title must accept a company even if the title shown before had the field closed, so
    // the edit lock, the enabled state and the colour are all set again.
    HabilitaEdicaoCampo(DBEdit20, true);
    DBEdit20->setEnabled(true);
    Pinta(DBEdit20, Qt::white);
    b_Empresa->SetEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{AdrockDBCalcEdit4, DBDateEdit4, edmObservacao,
                                                        edmObservacaoPagEletronico})
        w->setEnabled(true);
}

// The order matters here: first the save or the question, then the checks that may keep the window
// open, and last the clean-up. The early returns leave before the clean-up, so a window that stays
// open keeps its rules and its record.
void TF_Titulo_Pagar_Detalhe::FormClose(QObject *Sender, CloseAction &Action)
{
    DataSet *t = MainTable;
    bool salvouDevolucao = false;
    if (devolucao()) {
        TF_Global_Form::FormClose(Sender, Action);
        if (t && t->CachedUpdates() && (t->UpdatesPending() || VerificaRegistroAlterado(t)) &&
            Dialogs::MessageDlg(TextoGravar(), MsgDlgType::Confirmation, mbYesNo) == ModalResult::Yes) {
            // Applied and kept as saved: a second close neither asks nor
            // writes the title again.
            aplicaValorCarteira();
            t->Post();
            MainTable->ApplyUpdates();
            desvinculaNotasPendentes();
            t->CommitUpdates();
            desvincularNotas_ = Variant();
            salvouDevolucao = true;
        }
    } else {
        TF_DetailGrid2::FormClose(Sender, Action);
        // The general closing refused, for example because the user chose to stay. The controls
        // must then not be opened nor the edit cancelled.
        if (Action == CloseAction::None)
            return;
    }
    if (AtivaOuDesativa && t) {
        Verifica_Rateio();
        // Instalments generated during this showing are further titles, so the list is searched
        // again to include them.
        if (gerou_parcela == 1)
            repesquisaLista();
        if (!aprovacao) {
            const bool alterado = VerificaRegistroAlterado(t);
            // A return title saved just above has nothing pending any more, because CommitUpdates
            // emptied its cache. The separate flag makes it count as changed, so that its term is
            // still checked.
            const bool pendente = salvouDevolucao || (t->CachedUpdates() && (t->UpdatesPending() || alterado));
            // The result is the minimum number of days that was not met, or zero when the term is
            // in order; the value also goes into the message. The window then stays open on the
            // original due date.
            if (const int minimo = PrazoMinimoDescumprido(*t, pendente, alterado)) {
                Dialogs::MessageDlg(S("O prazo de vencimento deve ser maior que %1 dias!").arg(minimo),
                                    MsgDlgType::Information, mbOK);
                PageControl1->SetActivePage(TabSheet1);
                if (podeFocar(DBDateEdit2))
                    DBDateEdit2->setFocus();
                Action = CloseAction::None;
                return;
            }
        }
    }
    for (Label *l : {LbNacional, LbEstrangeira1, LbEstrangeira2})
        l->SetCaption(S("Liquidado"));
    lbMoedaNacional->SetCaption(S("Moeda Nacional"));
    // The same window serves the next title, and not every rule of FormShow switches a control on.
    // Each showing therefore has to start with these fields open, or a lock from this title would
    // pass on to the next.
    for (QWidget *w : std::initializer_list<QWidget *>{
             DBEdit1, DBEdit2, DBEdit13, DBEdit15, DBEdit18, DBEdit20, DBEdit4, DBEdit7, dbMultaPerc, dbMoraPerc,
             DBEdit12, DBEdit8, DBEdit9, DBEdit14, DBEdit11, DBEdit16, DBEdit10, dbEdtTaxaBoleto, dbdtDocumento,
             B_Local, b_Empresa, B_Especie, b_Fornecedor, B_Contrato, b_Matricula, b_indice, b_Banco, DBDateEdit2,
             DBDateEdit3, DBDateEdit4, edmObservacao, edmObservacaoPagEletronico, DBComboBox1, AdrockDBCalcEdit4,
             RG_Origem})
        w->setEnabled(true);
    desvincularNotas_ = Variant();
    // Whatever is still in edit at this point was not saved and is dropped, which also releases
    // the record for the next showing.
    if (editando())
        t->Cancel();
}

void TF_Titulo_Pagar_Detalhe::repesquisaLista()
{
    if (!Lista)
        return;
    // A list opened on one title by another module was never shown: its
    // companies are read here for the search.
    if (!Lista->Q_Empresa->Active())
        Lista->Q_Empresa->Open();
    // The search starts from this fixed set of filters and not from what the user had chosen, so
    // an old search word cannot hide the titles just generated. The filters have to be set before
    // the button is clicked, because the click runs the search.
    Lista->Q_TituloPagar->Close();
    Lista->Q_TituloPagar->ParamByName(QStringLiteral("CHAVE")).SetAsInteger(0);
    Lista->SelecionaEmpresa(0);
    Lista->CheckBox1->SetChecked(true);
    Lista->CheckBox2->SetChecked(false);
    Lista->CheckBox3->SetChecked(false);
    Lista->ComboBox1->SetItemIndex(0);
    Lista->ComboBox2->SetItemIndex(0);
    Lista->Word_Search->SetText(QString());
    Lista->B_Pesquisa->Click();
}

// Reads the title again from the database. Unlike FormShow it applies no rules: it closes the main
// header fields and shows the invoice tab by the stored origin.
void TF_Titulo_Pagar_Detalhe::RecarregaTitulo()
{
    // Kept as a function because it has to run both after a successful reload and after a failed
    // one. Either way the cost list and the locks match the record as it now stands.
    const auto depois = [this] {
        AbreCustos();
        for (QWidget *w : std::initializer_list<QWidget *>{RG_Origem, DBEdit20, b_Empresa, DBEdit15, B_Especie, DBEdit1,
                                                            DBDateEdit2, DBDateEdit3, DBEdit4, b_indice, DBEdit7,
                                                            DBEdit2, b_Fornecedor})
            w->setEnabled(false);
        const QString origem = titulo().FieldByName(QStringLiteral("ORIGEM")).AsString();
        mostraNotaEntrada(origem == QLatin1String("M") || origem == QLatin1String("T") || origem == QLatin1String("A"));
    };
    try {
        RecarregaTituloArmazenado(titulo());
    } catch (...) {
        depois();
        throw;
    }
    depois();
}

void TF_Titulo_Pagar_Detalhe::PageControl1Change(QObject *)
{
    TabSheet *aba = PageControl1->ActivePage();
    if (aba == TabSheet4) {
        AbreModalidades();
    } else if (aba == TabSheet2) {
        // The cost lines depend on the value and header, which may have changed since the window
        // opened, so they are brought up to date when the tab comes into view.
        GeraCustoTituloPagar();
    } else if (aba == TabSheet3) {
        // The currency may have been changed on the first tab meanwhile. The panels and the symbol
        // are therefore worked out again and not taken from the showing.
        const Variant indice = titulo().FieldByName(QStringLiteral("CODIGO_INDICE")).Value();
        AjustaPaineisMoeda(indice.toDouble() != RetornaConfiguracao(QStringLiteral("MOEDA_NACIONAL")).toDouble());
        lbMoedaEstrangeira->SetCaption(RetornaCifraMoeda(indice));
        MostraResumo();
    } else if (aba == tabAnexos) {
        tabAnexosShow();
    } else if (aba == tbFavorecido) {
        ajustaDocumentoFavorecido(titulo().FieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO_CCE")).AsString());
    }
}

void TF_Titulo_Pagar_Detalhe::AjustaPaineisMoeda(bool Estrangeira)
{
    // The legend and the national panel are shown in either case; only the foreign amounts and the
    // quotation depend on the currency.
    pLegenda->setVisible(true);
    pMoedaNacional->setVisible(true);
    for (QWidget *w : std::initializer_list<QWidget *>{pCotacao, lbValorCambio, lbCotacaoHoje, pMoedaEstrangeira,
                                                        lbValorTotal, lbAtualizadoDolar, lbLiquidoDolar})
        w->setVisible(Estrangeira);
}

// --- Header and origins ---------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::ValidaEmpresaPermitida(const Variant &Empresa, QWidget *Campo)
{
    if (EmpresaPermitida(Empresa))
        return;
    // The focus goes back before the exception leaves, so that the user lands on the refused code
    // after reading the message.
    Campo->setFocus();
    throw Exception(S("Empresa não permitida!"));
}

void TF_Titulo_Pagar_Detalhe::DBEdit20Exit(QObject *)
{
    // An empty field and a title only being viewed are let through. Without this, merely tabbing
    // across the field would raise the refusal or write to a record that is not in edit.
    if (DBEdit20->Text().isEmpty() || !editando())
        return;
    DataSet &t = titulo();
    ValidaEmpresaPermitida(t.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value(), DBEdit20);
    AplicaLocalCobrancaUsuario();
    t.FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"))
        .SetAsString(RazaoSocialEmpresa(t.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()));
}

void TF_Titulo_Pagar_Detalhe::DBEdit13Exit(QObject *)
{
    if (DBEdit13->Text().isEmpty() || !editando())
        return;
    DataSet &t = titulo();
    ValidaEmpresaPermitida(t.FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).Value(), DBEdit13);
    t.FieldByName(QStringLiteral("RAZAO_SOCIAL_LOCAL"))
        .SetAsString(RazaoSocialEmpresa(t.FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).Value()));
}

void TF_Titulo_Pagar_Detalhe::AplicaLocalCobrancaUsuario()
{
    DataSet &t = titulo();
    if (t.FieldByName(QStringLiteral("ORIGEM")).AsString() != QLatin1String("M"))
        return;
    const std::optional<LocalCobranca> local = LocalCobrancaUsuario(t.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    if (local) {
        const Field &atual = t.FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL"));
        // A new title always takes the user's collecting company. An edited one takes it only
        // while its own is empty or zero: a stored 7 stays 7, a stored 0 is replaced.
        if (editando() && (t.State() == DataSetState::Insert || atual.IsNull() || atual.AsFloat() == 0)) {
            t.FieldByName(QStringLiteral("CODIGO_EMPRESA_LOCAL")).SetValue(local->Empresa);
            t.FieldByName(QStringLiteral("RAZAO_SOCIAL_LOCAL")).SetAsString(local->RazaoSocial);
        }
    }
    // A user with a fixed collecting company cannot choose another, and without one the field
    // opens. This overrides the group rules for titles of origin "M", so it has to run after them;
    // the other origins returned above.
    DBEdit13->setEnabled(!local);
    B_Local->SetEnabled(!local);
    Pinta(DBEdit13, local ? CorDesabilitada() : QColor(Qt::white));
}

void TF_Titulo_Pagar_Detalhe::DBEdit15Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &t = titulo();
    Variant descricao;
    if (!DBEdit15->Text().isEmpty())
        descricao = DescricaoEspeciePermitida(t.FieldByName(QStringLiteral("CODIGO_ESPECIE")).AsString());
    // Null covers both an empty field and a code this user may not use, so an empty kind of title
    // is refused too. Code and description are cleared together, so the record does not keep a
    // description without its code.
    if (descricao.isNull()) {
        Dialogs::MessageDlg(MsgEspecie, MsgDlgType::Information, mbOK);
        DBEdit15->SetText(QString());
        t.FieldByName(QStringLiteral("CODIGO_ESPECIE")).Clear();
        t.FieldByName(QStringLiteral("DESCRICAO_ESPECIE_TITULO")).Clear();
        DBEdit15->setFocus();
        throw Abort();
    }
    t.FieldByName(QStringLiteral("DESCRICAO_ESPECIE_TITULO")).SetValue(descricao);
}

void TF_Titulo_Pagar_Detalhe::DBEdit1Exit(QObject *)
{
    if (!editando())
        return;
    Field &numero = titulo().FieldByName(QStringLiteral("NUMERO_TITULO"));
    const QString normalizado = NormalizaNumeroTitulo(DBEdit1->Text());
    // The column is written only when the cleaned number differs from the stored one. Writing the
    // same text would mark the title as changed and bring up the question on closing.
    if (normalizado != numero.AsString())
        numero.SetAsString(normalizado);
}

void TF_Titulo_Pagar_Detalhe::DBEdit2Exit(QObject *)
{
    if (DBEdit2->Text().isEmpty() || !editando())
        return;
    // PreencheFornecedor fills the supplier's columns and reports its state. An inactive or
    // blocked supplier stops the user here, while an unknown code passes without a message at this
    // point.
    switch (PreencheFornecedor(titulo())) {
    case EstadoFornecedor::EntidadeInativa:
        Dialogs::MessageDlg(S("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
                              "Entidades! "),
                            MsgDlgType::Error, mbOK);
        throw Abort();
    case EstadoFornecedor::Bloqueado:
        Dialogs::MessageBox(S("Não é possível realizar esta operação com um fornecedor bloqueado"),
                            S("Fornecedor bloqueado"), MsgDlgType::Warning, mbOK);
        DBEdit2->setFocus();
        throw Abort();
    case EstadoFornecedor::Inexistente:
    case EstadoFornecedor::Valido:
        break;
    }
}

QString TF_Titulo_Pagar_Detalhe::OrigemEscolhida() const
{
    const int i = RG_Origem->ItemIndex();
    // With nothing chosen the position is -1 and the result is empty text, which matches none of
    // the origin letters, so callers need no separate test.
    return i >= 0 && i < RG_Origem->Values.size() ? RG_Origem->Values[i] : QString();
}

void TF_Titulo_Pagar_Detalhe::mostraNotaEntrada(bool Visivel)
{
    Label32->setVisible(Visivel);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet6), Visivel);
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemEnter(QObject *)
{
    // Taken on entering the group, before any choice, so that RG_OrigemClick can go back to it
    // when the user refuses to give up the invoices.
    oldOrigem = RG_Origem->ItemIndex();
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemChange(QObject *)
{
    const QString v = OrigemEscolhida();
    mostraNotaEntrada(v == QLatin1String("M") || v == QLatin1String("T") || v == QLatin1String("A"));
    // This handler can run while no title is attached or open, so both are tested before the
    // column is read. A title with an exchange contract does not get the ordinary contract field,
    // even with origin "T".
    const bool semContratoCambio =
        MainTable && MainTable->Active() && MainTable->FieldByName(QStringLiteral("CONTRATO_CAMBIO")).AsInteger() == 0;
    const bool contrato = v == QLatin1String("T") && semContratoCambio;
    for (QWidget *w : std::initializer_list<QWidget *>{Label40, DBEdit18, B_Contrato})
        w->setVisible(contrato);
    const bool academico = v == QLatin1String("C");
    for (QWidget *w : std::initializer_list<QWidget *>{lblDocumento, dbdtDocumento, b_Matricula})
        w->setVisible(academico);
}

// Reacts to a choice by the user. It adjusts the company field, then applies the collecting
// company, and asks about the invoices last, since a refusal puts the origin back.
void TF_Titulo_Pagar_Detalhe::RG_OrigemClick(QObject *)
{
    DataSet &t = titulo();
    const int indice = RG_Origem->ItemIndex();
    // The fixed positions of invoices (0), contracts (1), advances (2) and
    // forecasts (4), whatever options follow.
    const bool notas = indice == 0 || indice == 1 || indice == 2;
    mostraNotaEntrada(notas);
    DBEdit20->setEnabled(!notas);
    // The column is set here because AplicaLocalCobrancaUsuario, called further down, reads the
    // origin from the record and acts only on "M".
    if (indice == 0 && editando() && t.FieldByName(QStringLiteral("ORIGEM")).AsString() != QLatin1String("M"))
        t.FieldByName(QStringLiteral("ORIGEM")).SetAsString(QStringLiteral("M"));
    // For a stored title the replication setting overrides the lock just derived from the origin,
    // whichever option was chosen.
    if (t.State() == DataSetState::Edit) {
        const bool replicacao = RetornaConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1;
        DBEdit20->setEnabled(!replicacao);
        DBEdit20->SetReadOnly(replicacao);
        b_Empresa->SetEnabled(!replicacao);
    }
    for (DBEdit *e : {DBEdit2, DBEdit20})
        Pinta(e, e->isEnabled() ? QColor(Qt::white) : CorDesabilitada());
    AplicaLocalCobrancaUsuario();
    // The question is needed only for an origin that has no invoices, and only once: after a yes
    // the key is already held and further choices do not ask again.
    if (indice <= 2 || !desvincularNotas_.isNull())
        return;
    reabreNotaEntrada();
    if (Q_NotaEntrada->IsEmpty())
        return;
    if (Dialogs::MessageDlg(S("As notas relacionadas ao título serão excluidas!\nConfirma a exclusão?"),
                            MsgDlgType::Warning, mbYesNo) == ModalResult::Yes) {
        // Carried out by the save of the title; a cancel keeps the links.
        desvincularNotas_ = t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value();
    } else {
        RG_Origem->SetItemIndex(oldOrigem);
        RG_Origem->update();
        RG_Origem->setFocus();
    }
}

void TF_Titulo_Pagar_Detalhe::reabreNotaEntrada()
{
    Q_NotaEntrada->Close();
    Q_NotaEntrada->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .SetValue(titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    Q_NotaEntrada->Open();
    // The button acts on the current invoice, so it is usable only when the title has at least
    // one.
    B_AnexosNotaEntrada->setEnabled(!Q_NotaEntrada->IsEmpty());
}

void TF_Titulo_Pagar_Detalhe::RG_OrigemExit(QObject *)
{
    // Choosing a contract origin leads the user on to the contract number. The field can take the
    // focus only if RG_OrigemChange has shown it, so podeFocar also covers a title whose contract
    // stays hidden.
    if (OrigemEscolhida() == QLatin1String("T") && MainTable &&
        MainTable->FieldByName(QStringLiteral("CONTRATO_CAMBIO")).AsInteger() == 0 && podeFocar(DBEdit18))
        DBEdit18->setFocus();
}

void TF_Titulo_Pagar_Detalhe::DBEdit18Exit(QObject *)
{
    if (OrigemEscolhida() != QLatin1String("T") || DBEdit18->Text().isEmpty())
        return;
    // The check takes the whole record, because the contract is valid only together with the
    // supplier entered there.
    if (ContratoDoFornecedor(titulo()))
        return;
    Dialogs::MessageDlg(S("Este contrato não pertence a este fornecedor !"), MsgDlgType::Warning, mbOK);
    DBEdit18->setFocus();
    throw Abort();
}

void TF_Titulo_Pagar_Detalhe::edtFavorecidoExit(QObject *)
{
    DataSet &t = titulo();
    const Field &favorecido = t.FieldByName(QStringLiteral("CODIGO_FAVORECIDO"));
    // The column is tested and not the text: null and zero both mean that no beneficiary was
    // given, and nothing is checked then.
    if (!editando() || favorecido.IsNull() || favorecido.AsFloat() == 0)
        return;
    if (!PreencheFavorecido(t)) {
        Dialogs::MessageDlg(S("Favorecido inválido, ou não ativo no Sistema!"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    ajustaDocumentoFavorecido(t.FieldByName(QStringLiteral("TIPO_PESSOA_FAVORECIDO_CCE")).AsString());
}

void TF_Titulo_Pagar_Detalhe::ajustaDocumentoFavorecido(const QString &TipoPessoa)
{
    lblCNPJ->SetCaption(RotuloDocumento(TipoPessoa));
    titulo().FieldByName(QStringLiteral("CGC_FAVORECIDO")).SetEditMask(MascaraDocumento(TipoPessoa));
    // The control still shows the number as formatted by the earlier mask, so it has to read the
    // column again after the mask changes.
    DBTextCNPJ->Reload();
}

// --- Look-ups ---------------------------------------------------------------------------------------

Variant TF_Titulo_Pagar_Detalhe::pesquisa(QWidget *Campo, const QString &Sql, int Resultado, int CampoPadrao,
                                          int OperadorPadrao)
{
    if (podeFocar(Campo))
        Campo->setFocus();
    // Null is returned here as for a search left without a choice, so callers treat both alike and
    // change nothing.
    if (!TF_PesquisaGlobal5)
        return Variant();
    return TF_PesquisaGlobal5->Open(Sql, Resultado, CampoPadrao, OperadorPadrao, pgWordSearch);
}

Variant TF_Titulo_Pagar_Detalhe::pesquisaSimples(QWidget *Campo, const char *Sql, bool PorPalavra)
{
    if (podeFocar(Campo))
        Campo->setFocus();
    if (!TF_PesquisaGlobal)
        return Variant();
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(S(Sql));
    // The search window is shared and its statement is replaced at each use. Only some statements
    // filter by user, so the parameter is filled if it is there and its absence is no error.
    if (Param *u = TF_PesquisaGlobal->Query->FindParam(QStringLiteral("usuario")))
        u->SetAsString(RetornaUsuario().trimmed());
    // The result column is the same for each statement passed here, so a new search has to return
    // the wanted code in that position.
    TF_PesquisaGlobal->ResultField = 2;
    TF_PesquisaGlobal->WordSearch = PorPalavra;
    return TF_PesquisaGlobal->Open();
}

void TF_Titulo_Pagar_Detalhe::escolhe(const Variant &Valor, const char *Coluna, QObject *Campo,
                                      void (TF_Titulo_Pagar_Detalhe::*Saida)(QObject *))
{
    // The common end of the searches. Null means that nothing was chosen and leaves the record
    // alone. A chosen value is written and then goes through the field's exit handler, so it meets
    // the same checks and fills the same descriptions as a typed one.
    if (Valor.isNull())
        return;
    defineCampo(Coluna, Valor);
    if (Saida)
        (this->*Saida)(Campo);
}

void TF_Titulo_Pagar_Detalhe::b_EmpresaClick(QObject *)
{
    escolhe(pesquisa(DBEdit20, S(TituloPagarDetalheSQL::PesquisaEmpresa), 1, 2, 1), "CODIGO_EMPRESA", DBEdit20,
            &TF_Titulo_Pagar_Detalhe::DBEdit20Exit);
}

void TF_Titulo_Pagar_Detalhe::B_LocalClick(QObject *)
{
    escolhe(pesquisa(DBEdit13, S(TituloPagarDetalheSQL::PesquisaEmpresa), 1, 2, 1), "CODIGO_EMPRESA_LOCAL", DBEdit13,
            &TF_Titulo_Pagar_Detalhe::DBEdit13Exit);
}

void TF_Titulo_Pagar_Detalhe::B_EspecieClick(QObject *)
{
    escolhe(pesquisaSimples(DBEdit15, TituloPagarDetalheSQL::PesquisaEspecie, false), "CODIGO_ESPECIE", DBEdit15,
            &TF_Titulo_Pagar_Detalhe::DBEdit15Exit);
}

void TF_Titulo_Pagar_Detalhe::b_FornecedorClick(QObject *)
{
    escolhe(pesquisa(DBEdit2, S(TituloPagarDetalheSQL::PesquisaFornecedor), 2, 1, 1), "CODIGO_FORNECEDOR", DBEdit2,
            &TF_Titulo_Pagar_Detalhe::DBEdit2Exit);
}

void TF_Titulo_Pagar_Detalhe::B_ContratoClick(QObject *)
{
    const QString fornecedor = numeroSql(titulo().FieldByName(QStringLiteral("CODIGO_FORNECEDOR")));
    // No exit handler is passed, so the contract is not checked against the supplier at once; that
    // happens when the focus leaves DBEdit18.
    escolhe(pesquisa(DBEdit18, S(TituloPagarDetalheSQL::PesquisaContrato).arg(fornecedor), 2, 1, 1), "ID_CONTRATO",
            DBEdit18, nullptr);
}

void TF_Titulo_Pagar_Detalhe::b_MatriculaClick(QObject *)
{
    const QString empresa = numeroSql(titulo().FieldByName(QStringLiteral("CODIGO_EMPRESA")));
    const Variant v = pesquisa(dbdtDocumento, S(TituloPagarDetalheSQL::PesquisaMatricula).arg(empresa), 1, 1, 1);
    if (!v.isNull())
        defineCampo("DOCUMENTO", Variant(v.toString()));
}

void TF_Titulo_Pagar_Detalhe::btnFavorecidoClick(QObject *)
{
    const Field &fornecedor = titulo().FieldByName(QStringLiteral("CODIGO_FORNECEDOR"));
    // The statement filters the beneficiaries by supplier, so without one there is nothing
    // sensible to list and the user is told before the search opens.
    if (fornecedor.IsNull() || fornecedor.AsString().trimmed().isEmpty()) {
        Dialogs::MessageDlg(S("Informe o Fornecedor!"), MsgDlgType::Error, mbOK);
        throw Abort();
    }
    escolhe(pesquisa(edtFavorecido, S(TituloPagarDetalheSQL::PesquisaFavorecido).arg(numeroSql(fornecedor)), 1, 2, 3),
            "CODIGO_FAVORECIDO", edtFavorecido, &TF_Titulo_Pagar_Detalhe::edtFavorecidoExit);
}

void TF_Titulo_Pagar_Detalhe::b_indiceClick(QObject *)
{
    escolhe(pesquisaSimples(DBEdit4, TituloPagarDetalheSQL::PesquisaIndice, false), "CODIGO_INDICE", DBEdit4,
            &TF_Titulo_Pagar_Detalhe::DBEdit4Exit);
}

void TF_Titulo_Pagar_Detalhe::b_BancoClick(QObject *)
{
    escolhe(pesquisaSimples(DBEdit10, TituloPagarDetalheSQL::PesquisaBanco, true), "CODIGO_BANCO", DBEdit10,
            &TF_Titulo_Pagar_Detalhe::DBEdit10Exit);
}

// --- Amounts ----------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit(QObject *)
{
    DataSet &t = titulo();
    if (aprovacao && t.State() != DataSetState::Insert)
        return;
    const Field &original = t.FieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL"));
    // The original due date is only a proposal: it is copied while the due date is still empty and
    // never replaces one already entered. With both dates on the 10th, moving the original to the
    // 15th leaves the due date on the 10th.
    if (editando() && podeFocar(DBDateEdit3) && t.FieldByName(QStringLiteral("DATA_VENCIMENTO")).IsNull() &&
        !original.IsNull())
        t.FieldByName(QStringLiteral("DATA_VENCIMENTO")).SetValue(original.Value());
}

// The discount's last day may not be after the due date.
bool TF_Titulo_Pagar_Detalhe::confereDataDesconto()
{
    DataSet &t = titulo();
    const Field &vencimento = t.FieldByName(QStringLiteral("DATA_VENCIMENTO"));
    Field &desconto = t.FieldByName(QStringLiteral("DATA_DESCONTO"));
    // Equal dates are accepted: with the title due on the 10th, a discount until the 10th passes
    // and one until the 11th is refused and cleared. If either date is missing there is nothing to
    // compare and the check passes.
    if (vencimento.IsNull() || desconto.IsNull() || desconto.AsDateTime() <= vencimento.AsDateTime())
        return true;
    Dialogs::MessageDlg(MsgDataDesconto, MsgDlgType::Information, mbOK);
    if (editando())
        desconto.Clear();
    if (podeFocar(DBDateEdit4))
        DBDateEdit4->setFocus();
    return false;
}

void TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit(QObject *)
{
    if (titulo().FieldByName(QStringLiteral("DATA_VENCIMENTO")).IsNull()) {
        Dialogs::MessageDlg(S("Atenção! Informe a data de vencimento! "), MsgDlgType::Information, mbOK);
        DBDateEdit3->setFocus();
        throw Abort();
    }
    // Moving the due date to an earlier day can make a discount date wrong that was right before,
    // so it is checked from this side too.
    confereDataDesconto();
}

void TF_Titulo_Pagar_Detalhe::DBEdit8Exit(QObject *)
{
    confereDataDesconto();
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit4Exit(QObject *)
{
    DataSet &t = titulo();
    const Variant indice = t.FieldByName(QStringLiteral("CODIGO_INDICE")).Value();
    if (editando()) {
        if (!DBEdit4->Text().isEmpty()) {
            t.FieldByName(QStringLiteral("DESCRICAO_INDICE"))
                .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIN.INDICE"), QStringLiteral("DESCRICAO"),
                                            QStringLiteral("CODIGO_INDICE"), QString(), indice));
        } else {
            Dialogs::MessageDlg(S("Moeda Inválida"), MsgDlgType::Warning, mbOK);
            DBEdit4->setFocus();
        }
        // The decimals of the display may have changed with the currency, so the other amounts
        // take over the format of VALOR again, as they did at the showing.
        const QString formato = t.FieldByName(QStringLiteral("VALOR")).DisplayFormat();
        for (const char *c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
            t.FieldByName(S(c)).SetDisplayFormat(formato);
    }
    const double nacional = RetornaConfiguracao(QStringLiteral("MOEDA_NACIONAL")).toDouble();
    const double estrangeira = RetornaConfiguracao(QStringLiteral("MOEDA_ESTRANGEIRA1")).toDouble();
    const bool cotacao = !indice.isNull() && indice.toDouble() != nacional && indice.toDouble() != estrangeira;
    if (cotacao && editando()) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(TituloPagarDetalheSQL::CotacaoDia));
        // Only the server's date is passed, with the time removed, so the search is for a whole
        // day and does not depend on the workstation's clock.
        q.ParamByName(QStringLiteral("dia")).SetValue(Variant(DateTime::fromQDate(RetornaDataHoraServidor().toQDate())));
        q.ParamByName(QStringLiteral("indice")).SetValue(indice);
        q.Open();
        t.FieldByName(QStringLiteral("COTACAO_DIA")).SetAsString(q.Fields(0).AsString());
    }
    Label45->setVisible(cotacao);
    DBText28->setVisible(cotacao);
    ExibeFechamentoCambio();
    const bool estrangeiro = indice.toDouble() != nacional;
    AjustaPaineisMoeda(estrangeiro);
    if (estrangeiro)
        lbMoedaEstrangeira->SetCaption(RetornaCifraMoeda(indice));
}

void TF_Titulo_Pagar_Detalhe::ExibeFechamentoCambio()
{
    bool visivel = false;
    try {
        const Variant nacional = RetornaConfiguracao(QStringLiteral("MOEDA_NACIONAL"));
        // Without a configured national currency there is nothing to compare with. The method
        // leaves at once, and neither the panel nor the record is touched.
        if (nacional.isNull())
            return;
        // A title without a currency of its own reads as 0 here. If reading or comparing fails
        // with an exception, the panel is treated as not needed.
        visivel = MainTable && MainTable->FieldByName(QStringLiteral("CODIGO_INDICE")).AsFloat() != nacional.toDouble();
    } catch (const std::exception &) {
        visivel = false;
    }
    pnlFechamentoCambio->setVisible(visivel);
    if (visivel || !MainTable)
        return;
    // Only a closing that holds something is cleared (the record is not
    // marked as changed for nothing).
    Field &data = MainTable->FieldByName(QStringLiteral("DATA_FECHAMENTO_CAMBIO"));
    Field &valor = MainTable->FieldByName(QStringLiteral("VALOR_FECHAMENTO_CAMBIO"));
    if (data.IsNull() && (valor.IsNull() || valor.AsFloat() == 0))
        return;
    if (!editando())
        MainTable->Edit();
    data.Clear();
    valor.SetAsFloat(0);
}

void TF_Titulo_Pagar_Detalhe::DBEdit7Exit(QObject *)
{
    GeraCustoTituloPagar();
    // The percentages are applied again after the cost lines, because fine and daily interest have
    // to follow the new value. Calling the exit handlers also updates the net value.
    dbMultaPercExit(dbMultaPerc);
    dbMoraPercExit(dbMoraPerc);
    // The converted amounts are filled only while the title is new; on a stored title a change of
    // value leaves them as they are.
    if (titulo().State() == DataSetState::Insert)
        AtualizaValoresConvertidos(titulo(), OrigemEscolhida());
}

void TF_Titulo_Pagar_Detalhe::dbMultaPercExit(QObject *)
{
    AplicaPercentualMulta(titulo());
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbMoraPercExit(QObject *)
{
    AplicaPercentualMora(titulo());
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit9Exit(QObject *)
{
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit12Exit(QObject *)
{
    AplicaValorJuros(titulo());
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbEdtTaxaBoletoExit(QObject *)
{
    const Field &taxa = titulo().FieldByName(QStringLiteral("TAXA_BOLETO"));
    if (!taxa.IsNull() && taxa.AsFloat() != 0)
        Calcula_Valor_Liquido();
}

// Leads the user through amount, type and last day while there is a discount, and past them to the
// daily discount when there is none. Proximo is both the next control and a sign of the caller:
// only the amount's exit passes the type box, so only that exit switches the box.
void TF_Titulo_Pagar_Detalhe::ajustaDesconto(bool Desconto, QWidget *Proximo)
{
    // The date is switched before the focus is requested, because podeFocar refuses a control that
    // is still disabled.
    DBDateEdit4->setEnabled(Desconto);
    if (Desconto) {
        if (Proximo == DBComboBox1) {
            DBComboBox1->setEnabled(true);
            Pinta(DBComboBox1, Qt::white);
        }
        if (podeFocar(Proximo))
            Proximo->setFocus();
        return;
    }
    if (Proximo == DBComboBox1) {
        DBComboBox1->setEnabled(false);
        Pinta(DBComboBox1, CorDesabilitada());
    }
    if (podeFocar(DBEdit16))
        DBEdit16->setFocus();
}

void TF_Titulo_Pagar_Detalhe::AdrockDBCalcEdit4Exit(QObject *)
{
    // AplicaDesconto answers whether a discount remains. Zero or nothing would otherwise leave the
    // type and the last day open with no amount to go with them.
    ajustaDesconto(AplicaDesconto(titulo()), DBComboBox1);
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBComboBox1Exit(QObject *)
{
    ajustaDesconto(AplicaDesconto(titulo()), DBDateEdit4);
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit16Exit(QObject *)
{
    AplicaDescontoDiario(titulo());
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit10Exit(QObject *)
{
    if (DBEdit10->Text().isEmpty() || !editando())
        return;
    DataSet &t = titulo();
    t.FieldByName(QStringLiteral("NOME_BANCO"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIN.BANCO"), QStringLiteral("NOME"),
                                    QStringLiteral("CODIGO_BANCO"), QString(), t.FieldByName(QStringLiteral("CODIGO_BANCO")).Value()));
}

void TF_Titulo_Pagar_Detalhe::Calcula_Valor_Liquido()
{
    if (!editando())
        return;
    DataSet &t = titulo();
    // The updated value is looked up by the title's key, so it is the stored one and does not see
    // changes still on screen. The net value below is worked out from the record as it stands,
    // unsaved changes included.
    t.FieldByName(QStringLiteral("VALOR_ATUALIZADO"))
        .SetAsFloat(ValorAtualizadoArmazenado(t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value()));
    t.FieldByName(QStringLiteral("VALOR_LIQUIDO")).SetAsFloat(RetornaValorLiquido());
}

double TF_Titulo_Pagar_Detalhe::RetornaValorLiquido()
{
    return ValorLiquido(DadosValorLiquidoDe(titulo()), QDate::currentDate());
}

void TF_Titulo_Pagar_Detalhe::abreBaixa()
{
    Q_Baixa->Close();
    // Each opening starts from the kept text, because the filter marker is replaced in the query
    // itself. Without this step the marker would be gone, and the filter set by
    // TotalPagoSemModalidade would stay in force.
    Q_Baixa->SQL.SetText(sql_baixa.isEmpty() ? Q_Baixa->SQL.Text() : sql_baixa);
    SubstituiTextoSQL(*Q_Baixa, QStringLiteral("/*FILTRO*/"), QString());
    Q_Baixa->ParamByName(QStringLiteral("sequencial"))
        .SetValue(titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    Q_Baixa->ParamByName(QStringLiteral("HOJE")).SetValue(Variant(DateTime::fromQDate(RetornaDataHoraServidor().toQDate())));
    Q_Baixa->Open();
}

double TF_Titulo_Pagar_Detalhe::TotalPagoSemModalidade()
{
    // Leaves Q_Baixa open with only the payments that have no payment form. Whoever calls this and
    // then wants the full list on screen has to call abreBaixa again.
    Q_Baixa->Close();
    Q_Baixa->SQL.SetText(sql_baixa.isEmpty() ? Q_Baixa->SQL.Text() : sql_baixa);
    SubstituiTextoSQL(*Q_Baixa, QStringLiteral("/*FILTRO*/"),
                      QStringLiteral("AND pagamento_titulo.id_titulo_pagar_modalidade is null"));
    Q_Baixa->ParamByName(QStringLiteral("sequencial"))
        .SetValue(titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    Q_Baixa->ParamByName(QStringLiteral("HOJE")).SetValue(Variant(DateTime::fromQDate(RetornaDataHoraServidor().toQDate())));
    Q_Baixa->Open();
    double total = 0;
    if (Q_Baixa->IsEmpty())
        return total;
    // The loop moves the same cursor the grid shows, so the row is remembered and the display held
    // still until the cursor is back.
    const Bookmark atual = Q_Baixa->GetBookmark();
    Q_Baixa->DisableControls();
    for (Q_Baixa->First(); !Q_Baixa->Eof(); Q_Baixa->Next()) {
        const double v = Q_Baixa->FieldByName(QStringLiteral("VALOR_BRUTO")).AsFloat();
        // A reversal takes its amount back out of the sum: payments of 100 and 50 followed by a
        // reversal of 50 give 100.
        total += Q_Baixa->FieldByName(QStringLiteral("ESTORNO")).AsInteger() != 0 ? -v : v;
    }
    Q_Baixa->GotoBookmark(atual);
    Q_Baixa->EnableControls();
    return total;
}

// --- What the list and the other tabs reach ----------------------------------------------------------

DataControl *TF_Titulo_Pagar_Detalhe::editor(const QString &Coluna)
{
    // Searches at all depths, tabs included, and ignores the case of the column name. DataControl
    // is no widget class, hence the dynamic cast. When several controls show one column the first
    // found is returned, and null when there is none, so callers have to test the result.
    for (QWidget *w : findChildren<QWidget *>()) {
        auto *c = dynamic_cast<DataControl *>(w);
        if (c && !w->isWindow() && c->DataField().compare(Coluna, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

void TF_Titulo_Pagar_Detalhe::AbreCustos()
{
    Q_Custo_Titulo_Pagar->Close();
    // Without a title the key is null, which lets the query open with no title to match. The total
    // is read afterwards, so it belongs to the same title.
    Q_Custo_Titulo_Pagar->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .SetValue(MainTable ? MainTable->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value() : Variant());
    Q_Custo_Titulo_Pagar->Open();
    AbreTotalCusto();
}

bool TF_Titulo_Pagar_Detalhe::PossuiCustos()
{
    // The lines are read again first, so the answer rests on what is stored and not on what the
    // grid last showed.
    AbreCustos();
    return !Q_Custo_Titulo_Pagar->IsEmpty();
}

// The cost lines and their check belong to the apportionment tab.

void TF_Titulo_Pagar_Detalhe::HabilitaOpcoesOrigem(const QString &Origem)
{
    const QStringList &valores = RG_Origem->Values;
    const bool conversao = Origem == QLatin1String("O");
    // Only a conversion locks the whole choice; whether the group is usable
    // otherwise is the showing's rule (an approved title keeps it locked).
    if (conversao)
        RG_Origem->setEnabled(false);
    // Works by letter and not by position, because the academic option moves the later ones.
    // Origins not named in the loop keep the state they have.
    for (int i = 0; i < valores.size(); ++i) {
        const QString &v = valores[i];
        if (v == QLatin1String("L") || v == QLatin1String("A"))
            RG_Origem->SetItemEnabled(i, false);
        else if (v == QLatin1String("O"))
            RG_Origem->SetItemEnabled(i, conversao);
    }
}

void TF_Titulo_Pagar_Detalhe::BloqueiaEmpresa()
{
    HabilitaEdicaoCampo(DBEdit20, false);
    b_Empresa->SetEnabled(false);
}

void TF_Titulo_Pagar_Detalhe::FocaCampo(const QString &Coluna)
{
    if (DataControl *c = editor(Coluna)) {
        auto *w = dynamic_cast<QWidget *>(c);
        if (w->isEnabled() && w->isVisible())
            w->setFocus();
    }
}

void TF_Titulo_Pagar_Detalhe::BloqueiaCampo(const QString &Coluna)
{
    if (DataControl *c = editor(Coluna)) {
        auto *w = dynamic_cast<QWidget *>(c);
        HabilitaEdicaoCampo(w, false);
        w->setEnabled(false);
    }
}

void TF_Titulo_Pagar_Detalhe::MostraConsulta()
{
    VinculaControles(nullptr);
    MostraVisualizacao();
}

// --- "Ocorrências" ------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::AbreOcorrencias()
{
    Q_HistoricoOcorrencia->Close();
    Q_HistoricoOcorrencia->ParamByName(QStringLiteral("sequencial_titulo_pagar"))
        .SetValue(titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    Q_HistoricoOcorrencia->Open();
    // Opening the query puts the cursor on the first row, so the occurrence the user was on is
    // looked up again when one was remembered.
    if (!ocorrenciaEmFoco.isNull())
        Q_HistoricoOcorrencia->Locate(QStringLiteral("ID_HISTORICO_OCORRENCIA"), ocorrenciaEmFoco);
}

// An occurrence refers to its title, so the title is stored before the child is written. Inserido
// says whether a title that is itself new may be saved for this: adding passes true, deleting
// passes false.
void TF_Titulo_Pagar_Detalhe::gravaAntesDosFilhos(bool Inserido)
{
    DataSet &t = titulo();
    // A title already paid is not saved again. Adding an occurrence to it goes straight to the
    // child row.
    const bool editado = t.State() == DataSetState::Edit && t.FieldByName(QStringLiteral("DATA_BAIXA")).IsNull();
    if (!editado && !(Inserido && t.State() == DataSetState::Insert))
        return;
    if (devolucao()) {
        Gravar(MainTable);
        return;
    }
    Grava();
    // The general save may leave the record out of edit, and the handlers that follow expect the
    // user to be able to go on. Gravar does this on its own, which is why its branch returns
    // earlier.
    if (!editando())
        t.Edit();
}

void TF_Titulo_Pagar_Detalhe::recarregaDepoisDosFilhos()
{
    RecarregaTitulo();
    if (!editando())
        titulo().Edit();
}

void TF_Titulo_Pagar_Detalhe::b_add_ocorrenciaClick(QObject *)
{
    // The order is fixed: store the title, let the window write the occurrence, read the title
    // again because the occurrence may have changed it, and refresh the list last.
    gravaAntesDosFilhos(true);
    F_Ocorrencia->Titulo = MainTable;
    F_Ocorrencia->NovoRegistro(Q_HistoricoOcorrencia);
    recarregaDepoisDosFilhos();
    AbreOcorrencias();
}

void TF_Titulo_Pagar_Detalhe::b_del_ocorrenciaClick(QObject *)
{
    if (!Q_HistoricoOcorrencia->Active() || Q_HistoricoOcorrencia->IsEmpty())
        return;
    // Shows the reason, if there is one, and answers whether to stop, so that each check below is
    // a single line.
    const auto recusa = [](const std::optional<RecusaOcorrencia> &r) {
        if (!r)
            return false;
        Dialogs::MessageDlg(r->Mensagem, r->Tipo, mbOK);
        return true;
    };
    // The permission is tested before the title is saved, so a user who may not delete does not
    // cause a save. The logistics check comes after it.
    if (recusa(RecusaPermissaoExcluir(Q_HistoricoOcorrencia->FieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).Value())))
        return;
    gravaAntesDosFilhos(false);
    if (recusa(RecusaLogistica(*Q_HistoricoOcorrencia)))
        return;
    if (devolucao()) {
        // Asked nothing, and written at once: the returns wizard's work holds
        // the deletion as it holds the title's save, and no later save of the
        // title writes this list.
        Q_HistoricoOcorrencia->Delete();
        Q_HistoricoOcorrencia->ApplyUpdates();
        Q_HistoricoOcorrencia->CommitUpdates();
    } else
        F_Ocorrencia->ExcluiRegistro(Q_HistoricoOcorrencia);
    recarregaDepoisDosFilhos();
}

void TF_Titulo_Pagar_Detalhe::DBGrid4CellClick(int Coluna)
{
    // Column 4 is the occurrence's description, although the text shown is the full note of the
    // row. A row with an empty note opens nothing.
    if (Coluna != 4 || !Q_HistoricoOcorrencia->Active() || Q_HistoricoOcorrencia->IsEmpty())
        return;
    const QString observacao = Q_HistoricoOcorrencia->FieldByName(QStringLiteral("OBSERVACAO_MOSTRAR")).AsString();
    if (observacao.isEmpty())
        return;
    auto *visor = Form::CreateForm<TF_Titulo_Pagar_Ocorrencia>(nullptr);
    visor->mObservacao->appendPlainText(observacao);
    try {
        visor->ShowModal();
    } catch (...) {
        visor->Free();
        throw;
    }
    // The viewer has no owner that would release it, so it is freed on the normal path as well as
    // on the failing one above.
    visor->Free();
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaAfterInsert(DataSet &D)
{
    // The server's time is read once and used for both columns, so the day and the moment of
    // creation cannot fall on different dates around midnight. DATA takes only the day,
    // DATA_CRIACAO the full time.
    const DateTime agora = RetornaDataHoraServidor();
    D.FieldByName(QStringLiteral("ID_HISTORICO_OCORRENCIA"))
        .SetAsFloat(RetornaProximoSequencial(QStringLiteral("kavro_fin.sq_historico_ocorrencia")));
    D.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .SetValue(titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    D.FieldByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
    D.FieldByName(QStringLiteral("DATA")).SetValue(Variant(DateTime::fromQDate(agora.toQDate())));
    D.FieldByName(QStringLiteral("DATA_CRIACAO")).SetValue(Variant(agora));
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforePost(DataSet &D)
{
    const std::optional<RecusaOcorrencia> r = RecusaGravarOcorrencia(D);
    if (!r)
        return;
    Dialogs::MessageDlg(r->Mensagem, r->Tipo, mbOK);
    // The post may come from the entry window or from elsewhere, so the focus is moved only when
    // that window is open and its field usable. Abort then keeps the row unposted.
    if (F_Ocorrencia && F_Ocorrencia->isVisible() && F_Ocorrencia->DBEdit1->isEnabled())
        F_Ocorrencia->DBEdit1->setFocus();
    throw Abort();
}

void TF_Titulo_Pagar_Detalhe::Q_HistoricoOcorrenciaBeforeDelete(DataSet &D)
{
    // This stands on the dataset and not on the button, so it also holds for the direct deletion
    // of a return title.
    if (const std::optional<RecusaOcorrencia> r = RecusaAntesDeExcluir(D)) {
        Dialogs::MessageDlg(r->Mensagem, r->Tipo, mbOK);
        throw Abort();
    }
}

// --- "Anexos" -------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::AbreAnexos()
{
    Q_TituloPagarAnexos->Close();
    Q_TituloPagarAnexos->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .SetValue(titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    Q_TituloPagarAnexos->Open();
}

void TF_Titulo_Pagar_Detalhe::tabAnexosShow()
{
    B_AdicionaAnexos->setEnabled(true);
    // The query is tested for being open first, because this runs whenever the tab is entered.
    const bool linhas = Q_TituloPagarAnexos->Active() && !Q_TituloPagarAnexos->IsEmpty();
    B_ModificaAnexos->setEnabled(linhas);
    B_ExcluiAnexos->setEnabled(linhas);
}

void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterOpen(DataSet &D)
{
    // Adding and deleting reopen the list, so this one place keeps the two buttons in step with
    // whether there is a row to act on.
    B_ModificaAnexos->setEnabled(!D.IsEmpty());
    B_ExcluiAnexos->setEnabled(!D.IsEmpty());
}

void TF_Titulo_Pagar_Detalhe::gravaTituloNovo()
{
    // Attachments need only a title that exists, so a stored one is not saved here even if it has
    // changes. This differs from gravaAntesDosFilhos, which also saves an edited title.
    if (titulo().State() != DataSetState::Insert)
        return;
    if (devolucao()) {
        Gravar(MainTable);
        return;
    }
    Grava();
    if (!editando())
        titulo().Edit();
}

void TF_Titulo_Pagar_Detalhe::B_AdicionaAnexosClick(QObject *)
{
    if (B_AdicionaAnexos->isEnabled() && editando()) {
        gravaTituloNovo();
        // For a return title the row is appended here and the window only collects the data;
        // otherwise the window inserts and saves by itself.
        if (devolucao()) {
            Q_TituloPagarAnexos->Append();
            F_Anexos->MostraDevolucao(Q_TituloPagarAnexos);
        } else {
            F_Anexos->NovoRegistro(Q_TituloPagarAnexos);
        }
    }
    // Runs even when nothing was added, because saving in between may have taken the title out of
    // edit. The list is then read again, which also sets the buttons.
    if (!editando())
        titulo().Edit();
    AbreAnexos();
}

void TF_Titulo_Pagar_Detalhe::B_ModificaAnexosClick(QObject *)
{
    if (!B_ModificaAnexos->isEnabled() || Q_TituloPagarAnexos->IsEmpty())
        return;
    gravaTituloNovo();
    if (devolucao()) {
        Q_TituloPagarAnexos->Edit();
        F_Anexos->MostraDevolucao(Q_TituloPagarAnexos);
    } else {
        F_Anexos->AlteraRegistro(Q_TituloPagarAnexos);
    }
}

void TF_Titulo_Pagar_Detalhe::B_ExcluiAnexosClick(QObject *)
{
    if (!B_ExcluiAnexos->isEnabled() || Q_TituloPagarAnexos->IsEmpty())
        return;
    if (devolucao()) {
        // For a return title the deletion is sent at once and without a question, within the
        // caller's work; in the normal case the window does the asking and the saving.
        Q_TituloPagarAnexos->Delete();
        Q_TituloPagarAnexos->ApplyUpdates();
        Q_TituloPagarAnexos->CommitUpdates();
    } else {
        F_Anexos->ExcluiRegistro(Q_TituloPagarAnexos);
    }
    AbreAnexos();
}

void TF_Titulo_Pagar_Detalhe::cxGridAnexosDBTVDblClick(QObject *Sender)
{
    B_ModificaAnexosClick(Sender);
}

void TF_Titulo_Pagar_Detalhe::cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick()
{
    if (!Q_TituloPagarAnexos->Active() || Q_TituloPagarAnexos->IsEmpty())
        return;
    AbreAnexoDaLinha(false, Q_TituloPagarAnexos->FieldByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS")).Value(),
                     Q_TituloPagarAnexos->FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString());
}

void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterInsert(DataSet &D)
{
    // The key is drawn when the row is created and not when it is saved, because
    // gravaConteudoEscolhido needs it to store the file's bytes for this row.
    D.FieldByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS"))
        .SetAsFloat(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_TITULO_PAGAR_ANEXOS")));
    D.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .SetValue(titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
}

void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosBeforePost(DataSet &D)
{
    const auto recusa = [](const char *mensagem) {
        Dialogs::MessageDlg(S(mensagem), MsgDlgType::Error, mbOK);
        throw Abort();
    };
    // Text made only of spaces counts as missing. The file is checked before the description, so
    // with both missing the user is told about the file first. The Abort stops the post, and
    // nothing is written.
    if (D.FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString().trimmed().isEmpty())
        recusa("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.");
    if (D.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty())
        recusa("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique.");
}

// The row is written, then the chosen file's bytes: inside the attachment
// window's save (its transaction, after the apply) or, for a return title
// (saved without the window's transaction), at once after the post, the row
// and its bytes together: a file that cannot be read stores neither.
void TF_Titulo_Pagar_Detalhe::Q_TituloPagarAnexosAfterPost(DataSet &)
{
    // Normal titles leave here, because their window stores the bytes in its own save; going on
    // would write them twice.
    if (!devolucao())
        return;
    Database &db = *Q_TituloPagarAnexos->GetDatabase();
    // Exactly one of the two is created. If a transaction is already running, a savepoint limits
    // the undoing to this attachment and leaves the rest of the caller's work alone; otherwise a
    // transaction is opened. An exception destroys the guard before it is released or committed.
    std::unique_ptr<ScopedTransaction> transacao;
    std::unique_ptr<ScopedSavepoint> ponto;
    if (db.InTransaction())
        ponto = std::make_unique<ScopedSavepoint>(db, QStringLiteral("grava_anexo"));
    else
        transacao = std::make_unique<ScopedTransaction>(db);
    Q_TituloPagarAnexos->ApplyUpdates();
    gravaConteudoEscolhido();
    if (ponto)
        ponto->Release();
    else
        transacao->Commit();
    // The cache is emptied only after row and bytes are both stored, so a failure before this
    // leaves the row still pending.
    Q_TituloPagarAnexos->CommitUpdates();
}

void TF_Titulo_Pagar_Detalhe::gravaConteudoEscolhido()
{
    // An empty path means that no new file was chosen, for example when only the description was
    // changed, and the stored content stays as it is.
    if (F_Anexos->arquivoAnexado.isEmpty())
        return;
    GravaConteudoAnexo(Q_TituloPagarAnexos->FieldByName(QStringLiteral("ID_TITULO_PAGAR_ANEXOS")).Value(),
                       F_Anexos->arquivoAnexado);
    // Cleared only after the write succeeded. Kept, the path would make the next save store the
    // same file again, possibly under another attachment.
    F_Anexos->arquivoAnexado.clear();
}

void TF_Titulo_Pagar_Detalhe::B_AnexosNotaEntradaClick(QObject *)
{
    if (!Q_NotaEntrada->Active() || Q_NotaEntrada->IsEmpty())
        return;
    // The window is created for this one use and also placed in the global for code that looks for
    // it there. The global is emptied before the window is freed on both ways out, so it never
    // points to a freed window.
    auto *janela = F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada =
        Form::CreateForm<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>(nullptr);
    try {
        janela->Q_NotaEntradaAnexos->Close();
        janela->Q_NotaEntradaAnexos->ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
            .SetValue(Q_NotaEntrada->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
        janela->Q_NotaEntradaAnexos->Open();
        // The attachments are read before anything is shown, so for an invoice without any the
        // user gets a message and not an empty window.
        if (!janela->Q_NotaEntradaAnexos->IsEmpty())
            janela->ShowModal();
        else
            Dialogs::MessageDlg(S("ATENÇÃO! A Nota Fiscal selecionada não possue anexos."), MsgDlgType::Warning, mbOK);
    } catch (...) {
        F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada = nullptr;
        janela->Free();
        throw;
    }
    F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada = nullptr;
    janela->Free();
}
