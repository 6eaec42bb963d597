/*
 * Builds the window that edits an entity's carrier role and holds its rules for purchase freight,
 * sales freight, subcontracting, CT-e and MDF-e. The constructor creates the controls and wires
 * their events. FormShow then opens the child rows for the current entity and sets which fields
 * can be used. Edits go into the current row of QryTransportadora through F(). Exit handlers look
 * up names for typed codes, and QryTransportadoraBeforePost repeats the main checks before
 * storing. The two freight grids write their rows as soon as they are posted, and eventos_ tells
 * the document check boxes when to react.
 */
#include "entities/roles/U_Entidade2_Transportadora.h"

#include "entities/roles/CartaoTransportadora.h"
#include "entities/roles/ListasTransportadora.h"
#include "entities/roles/TransportadoraSQL.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QLayout>

#include <iterator>

using namespace Construtores;

namespace {

// The stored values, in the same order as the captions of DBRadioGroup_TipoSubcontratacao: CC is
// Conta Corrente, CF is Carta Frete, CI is CIOT Manual and CA is CIOT Automático. Reordering one
// list without the other would store the wrong type, and the rules below compare against these
// codes.
const QStringList TiposSubcontratacao{QStringLiteral("CC"), QStringLiteral("CF"), QStringLiteral("CI"), QStringLiteral("CA")};

// Tells whether a required field counts as not filled in. The test is on the text, not on a
// number: null, blanks and " 0 " count as empty, while "00" or "1" count as filled.
bool vazioOuZero(const Field &f)
{
    const QString t = f.AsString().trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

// The search button made beside a code field, or none.
SpeedButton *botaoDe(QWidget *Campo)
{
    // The button is found by name among the direct children of the field's parent: a field called
    // DBEdit_Banco needs a sibling called DBEdit_Banco_Pesquisa. Renaming a field after its button
    // was made, or moving one of them to another parent, makes this return null. Callers must test
    // for that.
    return Campo->parentWidget()->findChild<SpeedButton *>(Campo->objectName() + QStringLiteral("_Pesquisa"), Qt::FindDirectChildrenOnly);
}

// Runs a statement with one parameter and returns the first column of its first row. A null
// Variant means that no row came back, though a row holding null gives the same result, so callers
// cannot tell the two apart.
Variant valorDe(const char *Sql, const QString &Parametro, const Variant &Valor)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(Sql));
    q.ParamByName(Parametro).SetValue(Valor);
    q.Open();
    return q.IsEmpty() ? Variant() : q.Fields(0).Value();
}

// The shown names of the payment codes (null: no such code).
Variant nomeEmpresa(const Variant &Codigo)
{
    return RetornaValorCampo(QStringLiteral("kavro_fis.empresa"), QStringLiteral("razao_social"), QStringLiteral("codigo_empresa"),
                             QString(), Codigo);
}

Variant descricaoEspecie(const Variant &Codigo)
{
    // The code is trimmed before the search, so blanks around a typed code do not make a known
    // species look unknown.
    return RetornaValorCampo(QStringLiteral("kavro_fin.especie_titulo"), QStringLiteral("descricao"), QStringLiteral("codigo_especie"),
                             QString(), Codigo.toString().trimmed());
}

Variant nomeGerente(const Variant &Codigo)
{
    return valorDe(TransportadoraSQL::NomeGerente, QStringLiteral("CODIGO"), Codigo);
}

Variant nomeAutoTexto(const Variant &Codigo)
{
    return valorDe(TransportadoraSQL::NomeAutoTexto, QStringLiteral("ID"), Codigo);
}

Variant descricaoCalculo(const Variant &Id)
{
    return RetornaValorCampo(QStringLiteral("kavro_ven.calculo_frete"), QStringLiteral("descricao"), QStringLiteral("id_calculo_frete"),
                             QString(), Id);
}

// A budget item the carrier may be paid through (the search's conditions).
Variant descricaoEmpenho(const Variant &Codigo)
{
    // Wraps the search statement as a subquery and filters it by code, so a typed code is accepted
    // only if the search window would also have offered it. This relies on PesquisaEmpenho naming
    // its output columns "Código" and "Descrição" exactly, accents included.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QStringLiteral("SELECT \"Descrição\" FROM (%1) E WHERE \"Código\" = :CODIGO")
                      .arg(QString::fromUtf8(TransportadoraSQL::PesquisaEmpenho)));
    q.ParamByName(QStringLiteral("CODIGO")).SetValue(Codigo);
    q.Open();
    return q.IsEmpty() ? Variant() : q.Fields(0).Value();
}

// The purchase-freight code fields that only show a name: the name of the
// typed code (only while editing), empty when the code is unknown.
struct CodigoComNome {
    const char *Edit;
    const char *Rotulo;
    const char *Coluna;   // the stored code
    const char *Mostrado; // the name shown beside it
    const char *Pesquisa;
    // Table, name column and key column for the lookup that turns the stored code into the name
    // shown.
    const char *Tabela, *Nome, *Chave;
};
// The order matters. The constructor appends one field per entry to CamposCTRC after species and
// series, and later finds entry i again at CamposCTRC[2 + i]. A new entry needs nothing more than
// its row here, provided those two fields stay in front.
const CodigoComNome CodigosFreteCompra[] = {
    {"DBEdit_CategoriaEntrada", "Categoria", "SEQUENCIAL_CATEGORIA_ENTRADA", "DESCRICAO_CATEGORIA_ENTRADA",
     TransportadoraSQL::PesquisaCategoriaEntrada, "kavro_mat.categoria_nota_entrada", "descricao", "sequencial_categoria_entrada"},
    {"DBEdit_NaturezaDE", "Natureza Dentro do Estado", "NATUREZA_OPERACAO_DE", "NOME_NATUREZA_DE", TransportadoraSQL::PesquisaNatureza,
     "kavro_mat.natureza_operacao", "nome", "codigo_natureza_operacao"},
    {"DBEdit_NaturezaFE", "Natureza Fora do Estado", "NATUREZA_OPERACAO_FE", "NOME_NATUREZA_FE", TransportadoraSQL::PesquisaNatureza,
     "kavro_mat.natureza_operacao", "nome", "codigo_natureza_operacao"},
};

} // namespace

TF_Entidade2_Transportadora::TF_Entidade2_Transportadora(QWidget *Owner)
    : TF_Entidade2_Papel(Owner, PapelEntidade::Transportadora)
{
    setObjectName(QStringLiteral("TF_Entidade2_Transportadora"));
    SetCaption(QStringLiteral("Detalhes Transportadora"));
    QryTransportadora = DefineConsultaPapel(QStringLiteral("QryTransportadora"), TransportadoraSQL::Transportadora,
                                            TransportadoraSQL::TabelaTransportadora);
    // These handlers tie the row's life to eventos_. Inserting or editing the row turns it on, and
    // posting turns it off. While it is off, the CT-e, second series and MDF-e check handlers
    // return without touching the row.
    QryTransportadora->AfterInsert += [this](DataSet &) { QryTransportadoraAfterInsert(); };
    QryTransportadora->BeforePost += [this](DataSet &) { QryTransportadoraBeforePost(); };
    QryTransportadora->AfterEdit += [this](DataSet &) { eventos_ = true; };
    QryTransportadora->AfterPost += [this](DataSet &) { eventos_ = false; };

    // Opened once here and kept open. The CPF mask, the subcontracting validation flag and the
    // default company, species and budget item are later read from its current row, so this form
    // does not pick up a configuration change made while it exists.
    Q_Config = new Query(QStringLiteral("Data_Base"), this);
    Q_Config->SQL.SetText(QString::fromUtf8(TransportadoraSQL::Configuracao));
    Q_Config->Open();

    // Header.
    Panel *cabecalho = Grupo(Client(), QStringLiteral("Transportadora"));
    lbTransportadora = new Label(cabecalho, QStringLiteral("lbTransportadora"), QString());
    cabecalho->AddRow(QStringLiteral("Transportadora"), lbTransportadora);
    DBEdit_Placa = new DBEdit(cabecalho, QStringLiteral("DBEdit_Placa"), nullptr, QStringLiteral("PLACA_VEICULO"));
    auto *ufPlaca = new DBEdit(cabecalho, QStringLiteral("DBEdit_UFPlaca"), nullptr, QStringLiteral("UF_PLACA"));
    ufPlaca->SetCharCase(EditCharCase::UpperCase);
    cabecalho->AddRow(QStringLiteral("Placa"), Linha(cabecalho, {DBEdit_Placa, ufPlaca}));
    auto *carga = new DBEdit(cabecalho, QStringLiteral("DBEdit_CapacidadeCarga"), nullptr, QStringLiteral("CAPACIDADE_CARGA"));
    auto *m3 = new DBEdit(cabecalho, QStringLiteral("DBEdit_CapacidadeM3"), nullptr, QStringLiteral("CAPACIDADE_M3"));
    cabecalho->AddRow(QStringLiteral("Capacidade (kg)"),
                      Linha(cabecalho, {carga, new Label(cabecalho, QStringLiteral("lbM3"), QStringLiteral("Capacidade (m³)")), m3}));
    DBEdit_Gerente = Codigo(cabecalho, QStringLiteral("DBEdit_Gerente"), QStringLiteral("Gerente"), QStringLiteral("CODIGO_GERENTE"),
                            QStringLiteral("NOME_GERENTE"));

    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    TabFreteCompra = PageControl1->AddSheet(QStringLiteral("TabFreteCompra"), QStringLiteral("Frete Compra"));
    TabFreteVenda = PageControl1->AddSheet(QStringLiteral("TabFreteVenda"), QStringLiteral("Frete Venda"));
    TabConhecimento = PageControl1->AddSheet(QStringLiteral("TabConhecimento"), QStringLiteral("Conhecimento de Transporte"));
    TabManifesto = PageControl1->AddSheet(QStringLiteral("TabManifesto"), QStringLiteral("Manifesto de Documentos Fiscais"));
    TabMonitoramento = PageControl1->AddSheet(QStringLiteral("TabMonitoramento"), QStringLiteral("Monitoramento Viagem"));
    // Entering the CT-e or MDF-e page runs its check handler again, which brings the row's flag
    // and the page's fields into line with the check box. With eventos_ on, this also puts the
    // carrier row into edit. Entering the sales page goes back to its first inner page and puts
    // the focus on the grid.
    PageControl1->OnChange = [this](QObject *) {
        if (PageControl1->ActivePage() == TabConhecimento)
            chkGerarCTeClick();
        else if (PageControl1->ActivePage() == TabManifesto)
            chkGerarMDFeClick();
        else if (PageControl1->ActivePage() == TabFreteVenda) {
            PageControlFreteVenda->SetActivePage(TabFrete);
            FocaControle(DBGrid_FreteVenda->View());
        }
    };

    // "Frete Compra".
    DBEdit_CalculoCompra = Codigo(TabFreteCompra, QStringLiteral("DBEdit_CalculoCompra"), QStringLiteral("Método de Cálculo"),
                                  QStringLiteral("ID_CALCULO_FRETE_COMPRA"), QStringLiteral("DESCRICAO_CALCULO_COMPRA"));
    DBEdit_NumeroConta = Codigo(TabFreteCompra, QStringLiteral("DBEdit_NumeroConta"), QStringLiteral("Conta Contábil"),
                                QStringLiteral("NUMERO_CONTA"), QStringLiteral("DESCRICAO_CONTA_CONTABIL"));
    DBCheckBox_GeraCTRC = Marca(TabFreteCompra, QStringLiteral("DBCheckBox_GeraCTRC"), QStringLiteral("Gerar CTRC no Fechamento do Frete"),
                                QStringLiteral("GERA_CTRC"));
    DBCheckBox_GeraCTRC->OnClick = [this](QObject *) { DBCheckBox_GeraCTRCClick(); };
    // Species and series must stay the first two items, since the search wiring further down
    // counts on the code fields starting at index 2. The whole list is switched on and off
    // together by the CTRC check box.
    CamposCTRC = {Campo(TabFreteCompra, QStringLiteral("DBEdit_Especie"), QStringLiteral("Espécie"), QStringLiteral("ESPECIE")),
                  Campo(TabFreteCompra, QStringLiteral("DBEdit_SerieCTRC"), QStringLiteral("Série"), QStringLiteral("SERIE"))};
    for (const CodigoComNome &c : CodigosFreteCompra)
        CamposCTRC << Codigo(TabFreteCompra, QLatin1String(c.Edit), QString::fromUtf8(c.Rotulo), QLatin1String(c.Coluna),
                             QLatin1String(c.Mostrado));
    Q_Rateio_Frete_Compra = Consulta(this, QStringLiteral("Q_Rateio_Frete_Compra"), QString::fromUtf8(TransportadoraSQL::RateioFreteCompra),
                                     TransportadoraSQL::TabelaRateio);
    // A new split row gets its own key from the sequence and the carrier's key from the entity
    // window. The starting split of 100 and 0 adds up to exactly 100, so it passes the limit in
    // RateioBeforePost without being touched.
    Q_Rateio_Frete_Compra->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_RATEIO_VALOR_FRETE_COMPRA"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_RATEIO_VALOR_FRETE_COMPRA")));
        q.FieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).SetValue(CodigoTransportadora());
        q.FieldByName(QStringLiteral("PERCENTUAL1")).SetAsFloat(100);
        q.FieldByName(QStringLiteral("PERCENTUAL2")).SetAsFloat(0);
    };
    Q_Rateio_Frete_Compra->BeforePost += [this](DataSet &q) { RateioBeforePost(q); };
    DBGrid_Rateio = new DBGrid(TabFreteCompra, QStringLiteral("DBGrid_Rateio"), Q_Rateio_Frete_Compra);
    DBGrid_Rateio->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 70);
    DBGrid_Rateio->AddColumn(QStringLiteral("PERCENTUAL1"), QStringLiteral("Percentual 1"), 90, QStringLiteral("0.###"));
    DBGrid_Rateio->AddColumn(QStringLiteral("CODIGO_ESPECIE1"), QStringLiteral("Espécie 1"), 80);
    DBGrid_Rateio->AddColumn(QStringLiteral("PERCENTUAL2"), QStringLiteral("Percentual 2"), 90, QStringLiteral("0.###"));
    DBGrid_Rateio->AddColumn(QStringLiteral("CODIGO_ESPECIE2"), QStringLiteral("Espécie 2"), 80);
    DBGrid_Rateio->SetReadOnly(false);
    TabFreteCompra->AddRow(QStringLiteral("Rateio do Frete"), DBGrid_Rateio);
    {
        QWidget *barra = Barra(TabFreteCompra);
        SB_AdicionaRateio = Botao(barra, QStringLiteral("SB_AdicionaRateio"), QStringLiteral("&Adiciona"));
        SB_ExcluiRateio = Botao(barra, QStringLiteral("SB_ExcluiRateio"), QStringLiteral("&Exclui"));
        SB_AdicionaRateio->OnClick = [this](QObject *) { SB_AdicionaRateioClick(); };
        SB_ExcluiRateio->OnClick = [this](QObject *) { SB_ExcluiRateioClick(); };
        auto *menu = new PopupMenu(this, QStringLiteral("PopupMenu_Rateio"));
        menu->Add(QStringLiteral("Adiciona_Rateio"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert),
                  [this](QObject *) { SB_AdicionaRateioClick(); });
        menu->Add(QStringLiteral("Exclui_Rateio"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                  [this](QObject *) { SB_ExcluiRateioClick(); });
        MenuDaGrade(this, menu, DBGrid_Rateio);
    }
    // Typing in the grid opens the current row for editing, or adds a first row when the grid is
    // empty. F3 in this grid needs a row that is already open, so it does nothing until typing or
    // the add button has opened one.
    AoDigitarNaGrade(DBGrid_Rateio, [this] { EditaLinha(Q_Rateio_Frete_Compra); });
    TeclaDaGrade(DBGrid_Rateio, QKeySequence(Qt::Key_F3), [this] { DBGrid_RateioF3(); });
    AoMudarColuna(DBGrid_Rateio, [this](DBGridColumn *saiu, DBGridColumn *) { DBGrid_RateioColExit(saiu); });

    // "Frete Venda": "Frete" and "Subcontratação".
    PageControlFreteVenda = new PageControl(TabFreteVenda, QStringLiteral("PageControlFreteVenda"));
    TabFreteVenda->AddRow(PageControlFreteVenda);
    TabFrete = PageControlFreteVenda->AddSheet(QStringLiteral("TabFrete"), QStringLiteral("Frete"));
    TabSubcontratacao = PageControlFreteVenda->AddSheet(QStringLiteral("TabSubcontratacao"), QStringLiteral("Subcontratação"));
    Q_Transportadora_Frete_Venda = Consulta(this, QStringLiteral("Q_Transportadora_Frete_Venda"),
                                            QString::fromUtf8(TransportadoraSQL::FreteVenda), TransportadoraSQL::TabelaFreteVenda);
    // As with the split rows, the key and the link to the carrier are set at insert time. Company
    // and method stay empty, and a row posted without them is dropped by FreteVendaBeforePost.
    Q_Transportadora_Frete_Venda->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_TRANSPORTADORA_FRETE_VENDA"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_TRANSPORTADORA_FRETE_VENDA")));
        q.FieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).SetValue(CodigoTransportadora());
    };
    Q_Transportadora_Frete_Venda->BeforePost += [this](DataSet &q) { FreteVendaBeforePost(q); };
    // Split and sales-freight rows are written at once, once the carrier row exists.
    for (Query *q : {Q_Rateio_Frete_Compra, Q_Transportadora_Frete_Venda}) {
        // Append triggers this before the new row exists, so the carrier is dealt with first and
        // the child never points at a missing parent. Plain edits do not pass here, which is why
        // SB_ModificaFreteVendaClick makes the same call itself.
        q->BeforeInsert += [this](DataSet &) { GravaAntesDoFilho(); };
        for (DataSet::Event *ev : {&q->AfterPost, &q->AfterDelete})
            ev->Add(this, [](DataSet &d) {
                // The cast holds because the loop attaches this handler to Query objects alone.
                // The changes must be applied before they are committed. The same handler serves
                // posts and deletions, so neither waits for the window's save button.
                auto &c = static_cast<Query &>(d);
                c.ApplyUpdates();
                c.CommitUpdates();
            });
    }
    DBGrid_FreteVenda = new DBGrid(TabFrete, QStringLiteral("DBGrid_FreteVenda"), Q_Transportadora_Frete_Venda);
    DBGrid_FreteVenda->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 70);
    DBGrid_FreteVenda->AddColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 220)->ReadOnly = true;
    DBGrid_FreteVenda->AddColumn(QStringLiteral("ID_CALCULO_FRETE"), QStringLiteral("Método Cálculo"), 90);
    DBGrid_FreteVenda->AddColumn(QStringLiteral("DESCRICAO_CALCULO"), QStringLiteral("Descrição"), 180)->ReadOnly = true;
    DBGrid_FreteVenda->AddColumn(QStringLiteral("ID_CALCULO_TRANSBORDO"), QStringLiteral("Método Transbordo"), 90);
    DBGrid_FreteVenda->AddColumn(QStringLiteral("DESCRICAO_TRANSBORDO"), QStringLiteral("Descrição"), 180)->ReadOnly = true;
    DBGrid_FreteVenda->SetReadOnly(false);
    TabFrete->AddRow(DBGrid_FreteVenda);
    {
        QWidget *barra = Barra(TabFrete);
        SB_AdicionaFreteVenda = Botao(barra, QStringLiteral("SB_AdicionaFreteVenda"), QStringLiteral("A&diciona"));
        SB_ModificaFreteVenda = Botao(barra, QStringLiteral("SB_ModificaFreteVenda"), QStringLiteral("M&odifica"));
        SB_ExcluiFreteVenda = Botao(barra, QStringLiteral("SB_ExcluiFreteVenda"), QStringLiteral("E&xclui"));
        lbStatusGrade = new Label(barra, QStringLiteral("lbStatusGrade"), QString());
        barra->layout()->addWidget(lbStatusGrade);
        SB_AdicionaFreteVenda->OnClick = [this](QObject *) { SB_AdicionaFreteVendaClick(); };
        SB_ModificaFreteVenda->OnClick = [this](QObject *) { SB_ModificaFreteVendaClick(); };
        SB_ExcluiFreteVenda->OnClick = [this](QObject *) { SB_ExcluiFreteVendaClick(); };
    }
    TeclaDaGrade(DBGrid_FreteVenda, QKeySequence(Qt::Key_F3), [this] { DBGrid_FreteVendaF3(); });
    // Leaving a column refreshes the name beside its code, and entering one updates the F3 hint.
    // There may be no column on either side of the move: a missing old one is skipped here, and a
    // missing new one simply clears the hint.
    AoMudarColuna(DBGrid_FreteVenda, [this](DBGridColumn *saiu, DBGridColumn *entrou) {
        if (saiu)
            DBGrid_FreteVendaColExit(saiu);
        DBGrid_FreteVendaColEnter(entrou);
    });
    Marca(TabFrete, QStringLiteral("DBCheckBox_AceitaObs"), QStringLiteral("Aceita Observação de Subcontrato"),
          QStringLiteral("ACEITA_OBS_SUBCONTRATO"));
    DBCheckBox_Email = Marca(TabFrete, QStringLiteral("DBCheckBox_Email"), QStringLiteral("Enviar email para Transportadora"),
                             QStringLiteral("ENVIAR_EMAIL_TRANSPORTADORA"));
    DBCheckBox_Email->OnClick = [this](QObject *) { DBCheckBox_EmailClick(); };
    DBEdit_AutoTexto = Codigo(TabFrete, QStringLiteral("DBEdit_AutoTexto"), QStringLiteral("Auto Texto"), QStringLiteral("ID_AUTO_TEXTO"),
                              QStringLiteral("NOME_AUTO_TEXTO"));
    DBCheckBox_DescontarTaxa = Marca(TabFrete, QStringLiteral("DBCheckBox_DescontarTaxa"), QStringLiteral("Descontar Taxa de Monitoramento"),
                                     QStringLiteral("DESCONTAR_TAXA_MONITORAMENTO"));
    DBCheckBox_DescontarTaxa->OnClick = [this](QObject *) { DBCheckBox_DescontarTaxaClick(); };
    // All four are enabled and disabled together with the fee check box. The amount is placed by
    // Campo, while items 1 to 3 are laid out on one line below by index, so inserting an item in
    // the middle would change that line.
    CamposTaxa = {Campo(TabFrete, QStringLiteral("DBEdit_Taxa"), QStringLiteral("Taxa"), QStringLiteral("TAXA_MONITORAMENTO")),
                  new DBRadioGroup(TabFrete, QStringLiteral("DBRadioGroup_FormaDesconto"), QStringLiteral("Forma Desconto"),
                                   {QStringLiteral("Romaneio"), QStringLiteral("Pedido")}, nullptr, QStringLiteral("FORMA_DESCONTO"),
                                   {QStringLiteral("R"), QStringLiteral("P")}),
                  Caixa(TabFrete, QStringLiteral("DBCheckBox_Comestivel"), QStringLiteral("Comestíveis"), QStringLiteral("TIPO_COMESTIVEL")),
                  Caixa(TabFrete, QStringLiteral("DBCheckBox_NaoComestivel"), QStringLiteral("Não Comestíveis"),
                        QStringLiteral("TIPO_NAO_COMESTIVEL"))};
    TabFrete->AddRow(Linha(TabFrete, {CamposTaxa[1], CamposTaxa[2], CamposTaxa[3]}));

    DBCheckBox_Subcontratado = Marca(TabSubcontratacao, QStringLiteral("DBCheckBox_Subcontratado"), QStringLiteral("Subcontratado"),
                                     QStringLiteral("SUBCONTRATADO"));
    DBCheckBox_Subcontratado->OnClick = [this](QObject *) { DBCheckBox_SubcontratadoClick(); };
    DBRadioGroup_TipoSubcontratacao = new DBRadioGroup(
        TabSubcontratacao, QStringLiteral("DBRadioGroup_TipoSubcontratacao"), QStringLiteral("Tipo Subcontratação"),
        {QStringLiteral("Conta Corrente"), QStringLiteral("Carta Frete"), QStringLiteral("CIOT Manual"), QStringLiteral("CIOT Automático")},
        nullptr, QStringLiteral("TIPO_SUBCONTRATACAO"), TiposSubcontratacao);
    DBRadioGroup_TipoSubcontratacao->OnClick = [this](QObject *) { TipoSubcontratacaoChange(); };
    TabSubcontratacao->AddRow(DBRadioGroup_TipoSubcontratacao);
    DBEdit_EmpresaLocal = Codigo(TabSubcontratacao, QStringLiteral("DBEdit_EmpresaLocal"), QStringLiteral("Empresa Local"),
                                 QStringLiteral("EMPRESA_LOCAL_PAGAR"), QStringLiteral("DESCRICAO_LOCAL_PAGAR"));
    DBEdit_EmpresaLocal->OnExit = [this](QObject *) { DBEdit_EmpresaLocalExit(); };
    DBEdit_EspecieTitulo = Codigo(TabSubcontratacao, QStringLiteral("DBEdit_EspecieTitulo"), QStringLiteral("Espécie Título"),
                                  QStringLiteral("CODIGO_ESPECIE"), QStringLiteral("DESCRICAO_ESPECIE_TITULO"));
    DBEdit_EspecieTitulo->OnExit = [this](QObject *) { DBEdit_EspecieTituloExit(); };
    DBEdit_Empenho = Codigo(TabSubcontratacao, QStringLiteral("DBEdit_Empenho"), QStringLiteral("Conta Contábil"),
                            QStringLiteral("CODIGO_EMPENHO_PAGAR"), QStringLiteral("DESCRICAO_EMPENHO"));
    DBEdit_Empenho->OnExit = [this](QObject *) { DBEdit_EmpenhoExit(); };
    GrupoCartao = Grupo(TabSubcontratacao, QStringLiteral("Cartão"));
    // The card object fills the group with its own controls. DBEdit_Banco is only a second pointer
    // to the card's bank field, kept so that the shared search and exit wiring can treat it like
    // the other code fields.
    Cartao = new CartaoTransportadora(*this, GrupoCartao);
    DBEdit_Banco = Cartao->DBEdit_Banco;
    Cartao->DBEdit_PortadorCPF->SetEditMask(Q_Config->FieldByName(QStringLiteral("MASCARA_CPF")).AsString());
    PageControlFreteVenda->OnChange = [this](QObject *) {
        // The card data belongs to the CA type alone. The parent of the panel is hidden rather
        // than the panel itself, both here and in TipoSubcontratacaoChange, so the two places must
        // keep toggling the same widget.
        GrupoCartao->parentWidget()->setVisible(F("TIPO_SUBCONTRATACAO").AsString() == QLatin1String("CA"));
    };

    // "Conhecimento de Transporte": "Geral" (with "Configuração por Empresa"), "Seguro", "CND".
    PageControlConhecimento = new PageControl(TabConhecimento, QStringLiteral("PageControlConhecimento"));
    TabConhecimento->AddRow(PageControlConhecimento);
    TabCTeGeral = PageControlConhecimento->AddSheet(QStringLiteral("TabCTeGeral"), QStringLiteral("Geral"));
    TabSeguro = PageControlConhecimento->AddSheet(QStringLiteral("TabSeguro"), QStringLiteral("Seguro"));
    TabCND = PageControlConhecimento->AddSheet(QStringLiteral("TabCND"), QStringLiteral("CND"));
    // This box, the second series box and the MDF-e box are not bound to a column. FormShow copies
    // the stored flag into them and their click handlers write it back, so a change to the column
    // in code must also update the box.
    chkGerarCTe = new CheckBox(TabCTeGeral, QStringLiteral("chkGerarCTe"), QStringLiteral("Gerar Conhecimento de Transporte"));
    chkGerarCTe->OnClick = [this](QObject *) { chkGerarCTeClick(); };
    TabCTeGeral->AddRow(chkGerarCTe);
    DBEdit_Serie = Campo(TabCTeGeral, QStringLiteral("DBEdit_Serie"), QStringLiteral("Série"), QStringLiteral("SERIE_TRANSPORTE"));
    chkSerieForaEstado = new CheckBox(TabCTeGeral, QStringLiteral("chkSerieForaEstado"),
                                      QStringLiteral("Série Específica para CTe's com  início de prestação fora do estado"));
    chkSerieForaEstado->OnClick = [this](QObject *) { chkSerieForaEstadoClick(); };
    TabCTeGeral->AddRow(chkSerieForaEstado);
    DBEdit_SerieForaEstado = Campo(TabCTeGeral, QStringLiteral("DBEdit_SerieForaEstado"), QStringLiteral("Série Fora do Estado"),
                                   QStringLiteral("SERIE_TRANSPORTE_FORA_ESTADO"));
    DBEdit_SituacaoPisCofins = Codigo(TabCTeGeral, QStringLiteral("DBEdit_SituacaoPisCofins"), QStringLiteral("Situação Tributária"),
                                      QStringLiteral("SITUACAO_TRIBUTARIA_PIS_COFINS"), QStringLiteral("DESCRICAO_SITUACAO_PIS_COFINS"));
    DBEdit_AliquotaPis = Campo(TabCTeGeral, QStringLiteral("DBEdit_AliquotaPis"), QStringLiteral("Alíquota PIS"), QStringLiteral("ALIQUOTA_PIS"));
    DBEdit_AliquotaCofins =
        Campo(TabCTeGeral, QStringLiteral("DBEdit_AliquotaCofins"), QStringLiteral("Alíquota COFINS"), QStringLiteral("ALIQUOTA_COFINS"));
    // This column is also shown on the MDF-e page by DBEdit_RNTRC_MDFe. Both fields edit the same
    // value, so switching off one document clears it only when the other document is off too.
    DBEdit_RNTRC = Campo(TabCTeGeral, QStringLiteral("DBEdit_RNTRC"), QStringLiteral("RNTRC"), QStringLiteral("RNTRC"));
    TabCTeEmpresa = Grupo(TabCTeGeral, QStringLiteral("Configuração por Empresa"));

    // "Manifesto de Documentos Fiscais".
    chkGerarMDFe = new CheckBox(TabManifesto, QStringLiteral("chkGerarMDFe"), QStringLiteral("Gerar Manifesto Eletrônico de Documentos Fiscais"));
    chkGerarMDFe->OnClick = [this](QObject *) { chkGerarMDFeClick(); };
    TabManifesto->AddRow(chkGerarMDFe);
    DBRadioGroup_TipoEmitente = new DBRadioGroup(
        TabManifesto, QStringLiteral("DBRadioGroup_TipoEmitente"), QStringLiteral("Tipo Emitente"),
        {QStringLiteral("Nenhum"), QStringLiteral("Prestação de Serviço de Transporte"), QStringLiteral("Não Prestação de Serviço de Transporte")},
        nullptr, QStringLiteral("TIPO_EMITENTE"), {QString(), QStringLiteral("1"), QStringLiteral("2")});
    DBRadioGroup_TipoEmitente->OnClick = [this](QObject *) { TipoEmitenteClick(); };
    TabManifesto->AddRow(DBRadioGroup_TipoEmitente);
    DBComboBox_TipoTransportador = new DBComboBox(
        TabManifesto, QStringLiteral("DBComboBox_TipoTransportador"),
        {QStringLiteral("Não selecionado"), QStringLiteral("ETC"), QStringLiteral("TAC"), QStringLiteral("CTC")}, nullptr,
        QStringLiteral("TIPO_TRANSPORTADOR"), {QStringLiteral("NS"), QStringLiteral("ETC"), QStringLiteral("TAC"), QStringLiteral("CTC")});
    TabManifesto->AddRow(QStringLiteral("Tipo Transportador"), DBComboBox_TipoTransportador);
    DBEdit_CategoriaPedido = Codigo(TabManifesto, QStringLiteral("DBEdit_CategoriaPedido"), QStringLiteral("Categoria"),
                                    QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), QStringLiteral("DESCRICAO_CATEGORIA_PEDIDO"));
    DBEdit_RNTRC_MDFe = Campo(TabManifesto, QStringLiteral("DBEdit_RNTRC_MDFe"), QStringLiteral("RNTRC"), QStringLiteral("RNTRC"));
    // Validity and situation of the RNTRC are for display. They are disabled here and left out of
    // the list in HabilitaMDFe, so ticking the MDF-e box does not open them for typing.
    Campo(TabManifesto, QStringLiteral("DBEdit_RNTRCValidade"), QStringLiteral("Validade RNTRC"), QStringLiteral("RNTRC_DATA_VALIDADE"))
        ->setEnabled(false);
    Campo(TabManifesto, QStringLiteral("DBEdit_RNTRCSituacao"), QStringLiteral("Situação RNTRC"), QStringLiteral("RNTRC_SITUACAO"))
        ->setEnabled(false);
    DBCheckBox_MDFeAutomatico = Marca(TabManifesto, QStringLiteral("DBCheckBox_MDFeAutomatico"),
                                      QStringLiteral("Gerar Automaticamente MDFe no Faturamento"), QStringLiteral("GERA_MDFE_AUTOMATICO"));

    // "Monitoramento Viagem".
    DBCheckBox_Monitoramento =
        Marca(TabMonitoramento, QStringLiteral("DBCheckBox_Monitoramento"),
              QStringLiteral("Realizar Integração Automática com Sistema de Monitoramento"), QStringLiteral("UTILIZA_SISTEMA_MONITORAMENTO"));

    // The code fields' searches (button and F3): the chosen code is written and the field's exit check runs.
    const auto pesquisa = [this](DBEdit *campo, const char *sql, const char *coluna, std::function<void()> saida) {
        SpeedButton *b = BotaoDePesquisa(campo);
        // Everything is captured by value because the handler outlives this helper and its
        // arguments. The SQL and column pointers must therefore refer to text that lasts as long
        // as the form, as string literals and the statement constants do.
        b->OnClick = [this, campo, sql, coluna, saida](QObject *) {
            FocaControle(campo);
            // A null result means nothing was chosen. The handler then leaves before Edit, so
            // closing the search does not put the row into edit or wipe the code already there.
            const Variant codigo = TF_PesquisaGlobal5->Open(QString::fromUtf8(sql), 1, 2, 1, pgWordSearch);
            if (codigo.isNull())
                return;
            // The row must be in edit before F() writes to it. The exit check depends on this as
            // well, because the exit handlers return at once when nothing is being edited and the
            // name would then stay out of date.
            if (!Editando())
                QryTransportadora->Edit();
            F(coluna).SetValue(codigo);
            if (saida)
                saida();
        };
    };
    pesquisa(DBEdit_CalculoCompra, TransportadoraSQL::PesquisaCalculoCompra, "ID_CALCULO_FRETE_COMPRA", [this] { DBEdit_CalculoCompraExit(); });
    // The purchase-invoice category and both operation natures (after species and series among the CTRC fields).
    for (qsizetype i = 0; i < qsizetype(std::size(CodigosFreteCompra)); ++i) {
        const CodigoComNome &c = CodigosFreteCompra[i];
        // The cast is valid because items from index 2 on were created by Codigo, which yields a
        // DBEdit. With i = 0 this is the entry category, with 1 and 2 the two operation natures.
        auto *campo = static_cast<DBEdit *>(CamposCTRC[2 + i]);
        // Capturing c by reference is sound because it refers to an element of CodigosFreteCompra,
        // which lives as long as the program. An unknown code gives a null name, which empties the
        // shown text without a message.
        const auto saida = [this, &c] {
            if (Editando())
                F(c.Mostrado).SetValue(RetornaValorCampo(QLatin1String(c.Tabela), QLatin1String(c.Nome), QLatin1String(c.Chave), QString(),
                                                         F(c.Coluna).Value()));
        };
        campo->OnExit = [saida](QObject *) { saida(); };
        pesquisa(campo, c.Pesquisa, c.Coluna, saida);
    }
    pesquisa(DBEdit_EmpresaLocal, TransportadoraSQL::PesquisaEmpresa, "EMPRESA_LOCAL_PAGAR", [this] { DBEdit_EmpresaLocalExit(); });
    pesquisa(DBEdit_EspecieTitulo, TransportadoraSQL::PesquisaEspecie, "CODIGO_ESPECIE", [this] { DBEdit_EspecieTituloExit(); });
    pesquisa(DBEdit_Empenho, TransportadoraSQL::PesquisaEmpenho, "CODIGO_EMPENHO_PAGAR", [this] { DBEdit_EmpenhoExit(); });
    pesquisa(DBEdit_Gerente, TransportadoraSQL::PesquisaGerente, "CODIGO_GERENTE", [this] { DBEdit_GerenteExit(); });
    pesquisa(DBEdit_AutoTexto, TransportadoraSQL::PesquisaAutoTexto, "ID_AUTO_TEXTO", [this] { DBEdit_AutoTextoExit(); });
    pesquisa(DBEdit_Banco, TransportadoraSQL::PesquisaBanco, "CODIGO_BANCO", [this] { DBEdit_BancoExit(); });
    // Choosing from the search only fetches the description. Whether the situation is an outgoing
    // one is decided by DBEdit_SituacaoPisCofinsExit when the focus leaves the field, and once
    // more before the carrier is stored.
    pesquisa(DBEdit_SituacaoPisCofins, TransportadoraSQL::PesquisaSituacao, "SITUACAO_TRIBUTARIA_PIS_COFINS", [this] {
        F("DESCRICAO_SITUACAO_PIS_COFINS")
            .SetValue(RetornaValorCampo(QStringLiteral("kavro_fis.situacao_tributaria_pis_cofins"), QStringLiteral("descricao"),
                                        QStringLiteral("codigo"), QString(), F("SITUACAO_TRIBUTARIA_PIS_COFINS").AsString()));
    });
    pesquisa(DBEdit_CategoriaPedido, TransportadoraSQL::PesquisaCategoriaPedido, "SEQUENCIAL_CATEGORIA_PEDIDO", [this] {
        F("DESCRICAO_CATEGORIA_PEDIDO")
            .SetValue(RetornaValorCampo(QStringLiteral("kavro_ven.categoria_pedido"), QStringLiteral("descricao"),
                                        QStringLiteral("sequencial_categoria_pedido"), QString(), F("SEQUENCIAL_CATEGORIA_PEDIDO").Value()));
    });

    DBEdit_SituacaoPisCofins->OnExit = [this](QObject *) { DBEdit_SituacaoPisCofinsExit(); };
    DBEdit_CategoriaPedido->OnExit = [this](QObject *) { DBEdit_CategoriaPedidoExit(); };
    DBEdit_CalculoCompra->OnExit = [this](QObject *) { DBEdit_CalculoCompraExit(); };
    DBEdit_AutoTexto->OnExit = [this](QObject *) { DBEdit_AutoTextoExit(); };
    DBEdit_Gerente->OnExit = [this](QObject *) { DBEdit_GerenteExit(); };
    DBEdit_Banco->OnExit = [this](QObject *) { DBEdit_BancoExit(); };

    // Created after the pages and fields above, since it receives the whole form by reference.
    // FormShow, HabilitaCTe, HabilitaMDFe and the save path call into it afterwards.
    Listas = new ListasTransportadora(*this);
    FirstTabField = DBEdit_Placa;
    resize(980, 760);
}

TF_Entidade2_Transportadora::~TF_Entidade2_Transportadora() = default;

// The company the freight card's exchanges name: no company row, no window.
void TF_Entidade2_Transportadora::FormCreate(QObject *Sender)
{
    TF_Entidade2_Papel::FormCreate(Sender);
    Cartao->LeEmpresa();
}

// Gives the live field of the carrier query's current row, not a copy. Reads follow later changes
// at once, and writes need the row to be in edit or insert.
Field &TF_Entidade2_Transportadora::F(const char *Coluna) const
{
    return QryTransportadora->FieldByName(QLatin1String(Coluna));
}

// The key comes from the entity window's query, not from the carrier row. That makes it available
// while the carrier row does not exist yet, when the child queries are opened and a new carrier
// row is being filled.
Variant TF_Entidade2_Transportadora::CodigoTransportadora() const
{
    return F_Entidade2_Detalhe->qryEntidade->FieldByName(QStringLiteral("CODIGO_ENTIDADE")).Value();
}

// "F" for a natural person and "J" for a legal one, as the subcontracting messages show. It
// decides which subcontracting types are allowed.
QString TF_Entidade2_Transportadora::TipoPessoa() const
{
    return F_Entidade2_Detalhe->qryEntidade->FieldByName(QStringLiteral("TIPO_ENTIDADE")).AsString();
}

// In the edit mask, L asks for a letter, 0 for a digit and A for either. With country 55 both "ABC
// 1234" and "ABC 1D23" fit, while for the rest the plate is three letters and three digits, such
// as "ABC 123".
QString TF_Entidade2_Transportadora::MascaraPlaca(int CodigoPais)
{
    return CodigoPais == 55 ? QStringLiteral("LLL 0A00") : QStringLiteral("LLL 000");
}

// Shows the warning, moves the focus and then throws Abort, so it does not return. The checks
// below rely on that: the line after a call may assume the value was good, and a post in progress
// stops. Focus moves only to a field that is visible, enabled and not focused already. A null
// field means message only.
void TF_Entidade2_Transportadora::Recusa(const QString &Mensagem, QWidget *Campo)
{
    Dialogs::MessageDlg(Mensagem, MsgDlgType::Warning, mbOK);
    if (Campo && !Campo->hasFocus() && Campo->isEnabled() && Campo->isVisible())
        FocaControle(Campo);
    throw Abort();
}

// Switches each field together with its search button. Without the button, a disabled code field
// could still be changed through the search. Widgets with no button, such as check boxes, are
// simply switched alone.
void TF_Entidade2_Transportadora::HabilitaCampos(const QList<QWidget *> &Campos, bool Habilita)
{
    for (QWidget *c : Campos) {
        c->setEnabled(Habilita);
        if (SpeedButton *b = botaoDe(c))
            b->setEnabled(Habilita);
    }
}

// --- Opening ----------------------------------------------------------------------------------

void TF_Entidade2_Transportadora::FormShow(QObject *Sender)
{
    // Turned off before anything is loaded, because the check handlers would otherwise treat
    // values filled in by the program as clicks, write to the row and clear related columns.
    eventos_ = false;
    const Query *e = F_Entidade2_Detalhe->qryEntidade;
    lbTransportadora->SetCaption(e->FieldByName(QStringLiteral("CODIGO_ENTIDADE")).AsString() + QStringLiteral(" - ")
                                 + e->FieldByName(QStringLiteral("NOME")).AsString());
    // The plate mask depends on the entity's country, so it is set each time the window is shown
    // rather than once in the constructor.
    DBEdit_Placa->SetEditMask(MascaraPlaca(e->FieldByName(QStringLiteral("CODIGO_PAIS")).AsInteger()));
    // The child queries are closed, given the current entity's key and opened again. Skipping the
    // close or the new parameter would leave the rows of the carrier shown before.
    for (Query *q : {Q_Rateio_Frete_Compra, Q_Transportadora_Frete_Venda}) {
        q->Close();
        q->ParamByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).SetValue(CodigoTransportadora());
        q->Open();
    }
    Listas->Abre();
    lbStatusGrade->SetCaption(QString());
    PageControl1->SetActivePage(TabFreteCompra);
    PageControlConhecimento->SetActivePage(TabCTeGeral);
    // In this method, the lines that read the carrier row through F() stay below the base class
    // call. Moving them above it would make them work on whatever row was current before this
    // show.
    TF_Entidade2_Papel::FormShow(Sender);
    Cartao->Abre();
    HabilitaCampos(CamposCTRC, F("GERA_CTRC").AsInteger() == 1);
    HabilitaCampos(CamposTaxa, F("DESCONTAR_TAXA_MONITORAMENTO").AsInteger() == 1);
    DBCheckBox_SubcontratadoClick();
    // Copies the three stored flags into the unbound boxes. This has to come before HabilitaCTe
    // and HabilitaMDFe, which take the state of the boxes, and HabilitaCTe also looks at the
    // second series box.
    chkGerarCTe->SetChecked(F("GERAR_CONHECIMENTO_TRANSPORTE").AsInteger() == 1);
    chkSerieForaEstado->SetChecked(F("UTILIZA_SERIE_TRAN_FORA_ESTADO").AsInteger() == 1);
    chkGerarMDFe->SetChecked(F("MDFE_GERAR").AsInteger() == 1);
    HabilitaCTe(chkGerarCTe->Checked());
    HabilitaMDFe(chkGerarMDFe->Checked());
    DBCheckBox_EmailClick();
    // Comes after the individual enabling steps so that an inactive entity or a consult-only
    // window wins over them. Placed earlier, the steps above could open fields again.
    if (!EntidadeAtiva() || SomenteConsulta)
        HabilitaControles(Client(), false);
    // Only ever narrows what was decided before. With issuer type "2" the transporter type is
    // switched off even if MDF-e is on. With type "1" it stays as it was, so it remains disabled
    // in a consult-only window.
    DBComboBox_TipoTransportador->setEnabled(DBComboBox_TipoTransportador->isEnabled() && F("TIPO_EMITENTE").AsString() != QLatin1String("2"));
    eventos_ = true;
}

// Starts a carrier row from the entity's own data: name, address, tax numbers and phones are
// copied once at insert. The copy is taken from the entity window, so the row is usable before the
// user types anything.
void TF_Entidade2_Transportadora::QryTransportadoraAfterInsert()
{
    F_Entidade2_Detalhe->PegaDadosEntidade(Entidade);
    F("ID_ENTIDADE").SetAsInteger(Entidade.ID);
    F("SEQUENCIAL_TRANSPORTADORA").SetValue(CodigoTransportadora());
    F("RAZAO_SOCIAL").SetAsString(Entidade.Nome);
    F("ENDERECO").SetAsString(Entidade.Endereco);
    F("NUMERO").SetAsString(Entidade.Numero);
    F("BAIRRO").SetAsString(Entidade.Bairro);
    F("CIDADE").SetAsString(Entidade.Cidade);
    F("CEP").SetAsString(Entidade.CEP);
    F("UF").SetAsString(Entidade.UF);
    F("CGC").SetAsString(Entidade.CGC);
    F("INSCRICAO_ESTADUAL").SetAsString(Entidade.IE);
    F("TELEFONE").SetAsString(Entidade.Fone);
    F("FAX").SetAsString(Entidade.FAX);
    // Flags, capacities and the fee start at 0 rather than null, so a new carrier begins with no
    // CTRC, no CT-e, no MDF-e and no subcontracting. A new flag column that should begin unticked
    // belongs in this list.
    for (const char *zero : {"CAPACIDADE_CARGA", "CAPACIDADE_M3", "GERA_CTRC", "DESCONTAR_TAXA_MONITORAMENTO", "TAXA_MONITORAMENTO",
                             "TIPO_COMESTIVEL", "TIPO_NAO_COMESTIVEL", "GERAR_CONHECIMENTO_TRANSPORTE", "SUBCONTRATADO", "MDFE_GERAR",
                             "GERA_MDFE_AUTOMATICO", "ENVIAR_EMAIL_TRANSPORTADORA", "UTILIZA_SERIE_TRAN_FORA_ESTADO",
                             "UTILIZA_SISTEMA_MONITORAMENTO"})
        F(zero).SetAsInteger(0);
    // The exceptions to the zero start: subcontract notes are accepted, the fee discount form is
    // "R" (Romaneio), and the transporter type is "NS", the value behind "Não selecionado".
    F("ACEITA_OBS_SUBCONTRATO").SetAsInteger(1);
    F("FORMA_DESCONTO").SetAsString(QStringLiteral("R"));
    F("TIPO_TRANSPORTADOR").SetAsString(QStringLiteral("NS"));
    eventos_ = true;
}

// --- Purchase freight -------------------------------------------------------------------------

void TF_Entidade2_Transportadora::DBCheckBox_GeraCTRCClick()
{
    if (!Editando())
        QryTransportadora->Edit();
    const bool marcado = DBCheckBox_GeraCTRC->Checked();
    // The flag is written here from the box itself, so the checks below and any later read of the
    // column see the same state.
    F("GERA_CTRC").SetAsInteger(marcado ? 1 : 0);
    if (marcado) {
        // Undoes the tick instead of throwing: the column goes back to 0, the box is reloaded from
        // it and the CTRC fields are disabled. Recusa would not do here, because it stops with
        // Abort and leaves the box ticked.
        const auto recusa = [this](const QString &mensagem) {
            Dialogs::MessageDlg(mensagem, MsgDlgType::Warning, mbOK);
            F("GERA_CTRC").SetAsInteger(0);
            DBCheckBox_GeraCTRC->Reload();
            HabilitaCampos(CamposCTRC, false);
            if (DBEdit_CalculoCompra->isVisible())
                FocaControle(DBEdit_CalculoCompra);
        };
        if (F("ID_CALCULO_FRETE_COMPRA").IsNull())
            return recusa(QStringLiteral("Defina um método de cálculo!"));
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QString::fromUtf8(TransportadoraSQL::EspecieComissaoDoCalculo));
        q.ParamByName(QStringLiteral("ID")).SetValue(F("ID_CALCULO_FRETE_COMPRA").Value());
        q.Open();
        // Three conditions must hold together: the method has a commission species, its operation
        // is "D" and it generates a title. A species with operation "D" but GERAR_TITULO 0 is
        // refused just like a method with no species at all.
        if (q.IsEmpty() || q.FieldByName(QStringLiteral("OPERACAO")).AsString() != QLatin1String("D")
            || q.FieldByName(QStringLiteral("GERAR_TITULO")).AsInteger() != 1)
            return recusa(QStringLiteral("O método de cálculo tem que estar configurado para espécie de comissão de operação "
                                         "\"Débito\" e \"Gerar Título\"!"));
    }
    // Reached when the box was cleared or when the method passed both checks. Clearing it disables
    // the CTRC fields but leaves what was typed in them.
    HabilitaCampos(CamposCTRC, marcado);
}

// Runs before a split row is stored, whichever way the post was started. Each refusal leaves by
// Abort, so the row stays unsaved and the focus goes back to the grid.
void TF_Entidade2_Transportadora::RateioBeforePost(DataSet &q)
{
    // The two shares may add up to at most 100. A split of 60 and 40 passes, 60 and 50 gives 110
    // and is refused, and 60 and 30 is accepted although it leaves a part undistributed.
    if (q.FieldByName(QStringLiteral("PERCENTUAL1")).AsFloat() + q.FieldByName(QStringLiteral("PERCENTUAL2")).AsFloat() > 100)
        Recusa(QStringLiteral("Atenção! O percentual não pode ultrapassar 100%"), DBGrid_Rateio);
    if (q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).IsNull())
        Recusa(QStringLiteral("É necessário informar a empresa !"), DBGrid_Rateio);
    // A species typed by its code becomes its key.
    for (const auto &[chave, codigo] : {std::pair{"ESPECIE1", "CODIGO_ESPECIE1"}, std::pair{"ESPECIE2", "CODIGO_ESPECIE2"}}) {
        const QString texto = q.FieldByName(QLatin1String(codigo)).AsString().trimmed();
        if (texto.isEmpty()) {
            // Clearing the typed code must also clear the key, otherwise the row would keep
            // pointing at the species it had before.
            q.FieldByName(QLatin1String(chave)).Clear();
            continue;
        }
        const Variant especie = RetornaValorCampo(QStringLiteral("kavro_fin.especie_titulo"), QStringLiteral("sequencial_especie_titulo"),
                                                  QStringLiteral("codigo_especie"), QString(), texto);
        if (especie.isNull())
            Recusa(QStringLiteral("Espécie não encontrada !"), DBGrid_Rateio);
        q.FieldByName(QLatin1String(chave)).SetValue(especie);
    }
}

// Makes sure there is an open row to write to. A row already in edit or insert is left alone, an
// empty query gets a new row because there is nothing to edit, and otherwise the current row is
// opened.
void TF_Entidade2_Transportadora::EditaLinha(Query *Q)
{
    if (Q->State() == DataSetState::Edit || Q->State() == DataSetState::Insert)
        return;
    if (Q->IsEmpty())
        Q->Append();
    else
        Q->Edit();
}

// Append does more than add a line: the BeforeInsert handler first deals with the carrier, then
// AfterInsert sets the keys and the 100/0 split. Index 0 puts the cursor on the company column,
// which is required.
void TF_Entidade2_Transportadora::SB_AdicionaRateioClick()
{
    Q_Rateio_Frete_Compra->Append();
    DBGrid_Rateio->SetSelectedIndex(0);
    FocaControle(DBGrid_Rateio->View());
}

// Deletes without asking. The AfterDelete handler writes the deletion at once, so closing the
// window without saving the carrier does not bring the row back.
void TF_Entidade2_Transportadora::SB_ExcluiRateioClick()
{
    if (!Q_Rateio_Frete_Compra->IsEmpty())
        Q_Rateio_Frete_Compra->Delete();
}

// F3 in a species column picks the species by its key; the column shows its code.
void TF_Entidade2_Transportadora::DBGrid_RateioF3()
{
    DBGridColumn *coluna = DBGrid_Rateio->FocusedColumn();
    Query *q = Q_Rateio_Frete_Compra;
    // Works only in a species column and only on a row already being edited, so pressing F3 while
    // browsing does not open the search or change the row.
    if (!coluna || !coluna->FieldName.startsWith(QLatin1String("CODIGO_ESPECIE"))
        || (q->State() != DataSetState::Edit && q->State() != DataSetState::Insert))
        return;
    const Variant chave = TF_PesquisaGlobal5->Open(QString::fromUtf8(TransportadoraSQL::PesquisaEspecieChave), 1, 3, 1, pgWordSearch);
    if (chave.isNull())
        return;
    // The last character of the column name links the code to its key column: "CODIGO_ESPECIE2"
    // gives "2", so the chosen key goes to "ESPECIE2". Column names must keep ending in one digit
    // for this to work.
    const QString numero = coluna->FieldName.right(1);
    q->FieldByName(QStringLiteral("ESPECIE") + numero).SetValue(chave);
    q->FieldByName(coluna->FieldName)
        .SetValue(RetornaValorCampo(QStringLiteral("kavro_fin.especie_titulo"), QStringLiteral("codigo_especie"),
                                    QStringLiteral("sequencial_especie_titulo"), QString(), chave));
}

// Leaving the second species column stores the row.
void TF_Entidade2_Transportadora::DBGrid_RateioColExit(DBGridColumn *Coluna)
{
    Query *q = Q_Rateio_Frete_Compra;
    // A row that is only being browsed is not posted. The post goes through RateioBeforePost,
    // which can refuse the row with a message and Abort.
    if (Coluna && Coluna->FieldName == QLatin1String("CODIGO_ESPECIE2")
        && (q->State() == DataSetState::Edit || q->State() == DataSetState::Insert))
        q->Post();
}

// --- Sales freight ----------------------------------------------------------------------------

namespace {
// A sales-freight column's search: its statement, and the code and name columns it fills.
struct PesquisaFreteVenda {
    const char *Sql;
    const char *Codigo;
    const char *Nome;
    // Finds the name for a code and gives null when the code is unknown.
    Variant (*Busca)(const Variant &);
    const char *Ordem; // the search's code column
};

// Returns the search for a column, or null when there is no column or the column has none. The
// enter, exit and F3 handlers share it, so one more entry in the table gives a new column its
// search, its name lookup and its hint. The returned pointer stays valid because the table is
// static.
const PesquisaFreteVenda *pesquisaDaColuna(const DBGridColumn *Coluna)
{
    static const PesquisaFreteVenda pesquisas[] = {
        {TransportadoraSQL::PesquisaEmpresa, "CODIGO_EMPRESA", "RAZAO_SOCIAL", nomeEmpresa, "Código Empresa"},
        {TransportadoraSQL::PesquisaMetodoCalculo, "ID_CALCULO_FRETE", "DESCRICAO_CALCULO", descricaoCalculo, "Código"},
        {TransportadoraSQL::PesquisaMetodoCalculo, "ID_CALCULO_TRANSBORDO", "DESCRICAO_TRANSBORDO", descricaoCalculo, "Código"},
    };
    for (const PesquisaFreteVenda &p : pesquisas)
        if (Coluna && Coluna->FieldName == QLatin1String(p.Codigo))
            return &p;
    return nullptr;
}
} // namespace

void TF_Entidade2_Transportadora::SB_AdicionaFreteVendaClick()
{
    Q_Transportadora_Frete_Venda->Append();
    DBGrid_FreteVenda->SetSelectedIndex(0);
    FocaControle(DBGrid_FreteVenda->View());
}

// Editing does not trigger BeforeInsert, so the carrier is saved here by hand before the row is
// opened. With an empty grid EditaLinha adds a row instead, which makes this button behave like
// the add button.
void TF_Entidade2_Transportadora::SB_ModificaFreteVendaClick()
{
    GravaAntesDoFilho();
    EditaLinha(Q_Transportadora_Frete_Venda);
    DBGrid_FreteVenda->SetSelectedIndex(0);
    FocaControle(DBGrid_FreteVenda->View());
}

// Asks first, because the AfterDelete handler writes the deletion straight away and it cannot be
// undone by leaving the window.
void TF_Entidade2_Transportadora::SB_ExcluiFreteVendaClick()
{
    if (Q_Transportadora_Frete_Venda->IsEmpty())
        return;
    if (Dialogs::MessageBox(QStringLiteral("Deseja excluir o registro?"), QStringLiteral("Atenção"), MsgDlgType::Confirmation, mbYesNo)
        == ModalResult::Yes)
        Q_Transportadora_Frete_Venda->Delete();
}

// Shows which search F3 would open in the column just entered. Columns without a search, and no
// column at all, clear the text so that no old hint remains.
void TF_Entidade2_Transportadora::DBGrid_FreteVendaColEnter(DBGridColumn *Coluna)
{
    const PesquisaFreteVenda *p = pesquisaDaColuna(Coluna);
    if (!p)
        lbStatusGrade->SetCaption(QString());
    else if (QLatin1String(p->Codigo) == QLatin1String("CODIGO_EMPRESA"))
        lbStatusGrade->SetCaption(QStringLiteral("F3 - Pesquisa Empresa "));
    else
        lbStatusGrade->SetCaption(QStringLiteral("F3 - Pesquisa Método Cálculo "));
}

void TF_Entidade2_Transportadora::DBGrid_FreteVendaF3()
{
    const PesquisaFreteVenda *p = pesquisaDaColuna(DBGrid_FreteVenda->FocusedColumn());
    if (!p)
        return;
    const Variant codigo = TF_PesquisaGlobal5->Open(QString::fromUtf8(p->Sql), 1, 2, 1, pgWordSearch, QString::fromUtf8(p->Ordem));
    if (codigo.isNull())
        return;
    Query *q = Q_Transportadora_Frete_Venda;
    // Unlike F3 in the split grid, this opens the row itself, or adds one to an empty grid, but
    // only after a code was chosen. A cancelled search therefore leaves no empty row behind.
    EditaLinha(q);
    q->FieldByName(QLatin1String(p->Codigo)).SetValue(codigo);
    // The name is set here because writing the code in the program does not go through the
    // column's exit handler.
    q->FieldByName(QLatin1String(p->Nome)).SetValue(p->Busca(codigo));
}

void TF_Entidade2_Transportadora::DBGrid_FreteVendaColExit(DBGridColumn *Coluna)
{
    Query *q = Q_Transportadora_Frete_Venda;
    const PesquisaFreteVenda *p = pesquisaDaColuna(Coluna);
    if (!p || (q->State() != DataSetState::Edit && q->State() != DataSetState::Insert))
        return;
    const Field &codigo = q->FieldByName(QLatin1String(p->Codigo));
    // An empty code empties the name without a query. An unknown code also ends with an empty name
    // and gives no message here, as the refusal comes when the row is posted.
    q->FieldByName(QLatin1String(p->Nome)).SetValue(codigo.IsNull() ? Variant() : p->Busca(codigo.Value()));
}

// Last check of a sales-freight row, reached from the grid, from PostaFreteVenda and from closing
// the window. Both codes are looked up again, so a code that never went through the column's exit
// handler is still checked.
void TF_Entidade2_Transportadora::FreteVendaBeforePost(DataSet &q)
{
    if (q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).IsNull() || q.FieldByName(QStringLiteral("ID_CALCULO_FRETE")).IsNull()) {
        // A row lacking company or method is treated as abandoned: it is cancelled silently and
        // Abort stops the post that was under way. With an unknown code further down there is no
        // Cancel, so the row stays open for correction.
        q.Cancel();
        throw Abort();
    }
    const auto nome = [](const QString &tabela, const QString &campo, const QString &chave, const Variant &valor) {
        return RetornaValorCampo(tabela, campo, chave, QString(), valor);
    };
    const Variant metodo = nome(QStringLiteral("kavro_ven.calculo_frete"), QStringLiteral("descricao"), QStringLiteral("id_calculo_frete"),
                                q.FieldByName(QStringLiteral("ID_CALCULO_FRETE")).Value());
    if (metodo.isNull()) {
        Dialogs::MessageBox(QStringLiteral("Método Calculo Informado não cadastrado!"), QStringLiteral("Atenção"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    const Variant empresa = nome(QStringLiteral("kavro_fis.empresa"), QStringLiteral("razao_social"), QStringLiteral("codigo_empresa"),
                                 q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    if (empresa.isNull()) {
        Dialogs::MessageBox(QStringLiteral("Empresa Informada não cadastrada!"), QStringLiteral("Atenção"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    // The names are taken from the lookups just made, so the row shows the names that belong to
    // the codes being stored.
    q.FieldByName(QStringLiteral("DESCRICAO_CALCULO")).SetValue(metodo);
    q.FieldByName(QStringLiteral("RAZAO_SOCIAL")).SetValue(empresa);
}

// For callers that want to try a post without handling a refusal. Abort is swallowed because
// FreteVendaBeforePost has by then shown its message or dropped the row, while any other exception
// still gets through.
void TF_Entidade2_Transportadora::PostaFreteVenda()
{
    try {
        Q_Transportadora_Frete_Venda->Post();
    } catch (const Abort &) {
    }
}

// Also called by FormShow, so it must work on a row that is only being viewed: the field's state
// is always set, but the text is cleared only while editing.
void TF_Entidade2_Transportadora::DBCheckBox_EmailClick()
{
    const bool marcado = F("ENVIAR_EMAIL_TRANSPORTADORA").AsInteger() == 1;
    // The auto text is made read-only and taken out of the tab order instead of being disabled.
    // The search button must be switched as well, since it could otherwise still write a code.
    DBEdit_AutoTexto->SetReadOnly(!marcado);
    DBEdit_AutoTexto->setFocusPolicy(marcado ? Qt::StrongFocus : Qt::NoFocus);
    if (SpeedButton *b = botaoDe(DBEdit_AutoTexto))
        b->setEnabled(marcado);
    if (!marcado && Editando()) {
        F("ID_AUTO_TEXTO").Clear();
        F("NOME_AUTO_TEXTO").Clear();
    }
}

// The fields follow the flag in any state, but values are reset only when the box is cleared
// during an edit. The two food type flags go to 0 and the fee becomes null, while the discount
// form keeps its value.
void TF_Entidade2_Transportadora::DBCheckBox_DescontarTaxaClick()
{
    const bool marcado = F("DESCONTAR_TAXA_MONITORAMENTO").AsInteger() == 1;
    HabilitaCampos(CamposTaxa, marcado);
    if (marcado || !Editando())
        return;
    F("TIPO_COMESTIVEL").SetAsInteger(0);
    F("TIPO_NAO_COMESTIVEL").SetAsInteger(0);
    F("TAXA_MONITORAMENTO").Clear();
}

// --- Subcontracting ---------------------------------------------------------------------------

void TF_Entidade2_Transportadora::DBCheckBox_SubcontratadoClick()
{
    // Called on a click and by FormShow. Viewing a row only sets which controls can be used, and
    // the defaults and clearing below need an open edit.
    const bool marcado = F("SUBCONTRATADO").AsInteger() == 1;
    DBRadioGroup_TipoSubcontratacao->setEnabled(marcado);
    const bool valida = Q_Config->FieldByName(QStringLiteral("CTE_VALIDA_CAD_SUBCONTRATADO")).AsInteger() == 1;
    if (Editando()) {
        // With validation switched on, ticking the box proposes a type that the person type
        // allows: "J" gets CF and the rest get CC. A type already chosen is kept.
        if (marcado && valida && F("TIPO_SUBCONTRATACAO").AsString().isEmpty())
            F("TIPO_SUBCONTRATACAO").SetAsString(TipoPessoa() == QLatin1String("J") ? QStringLiteral("CF") : QStringLiteral("CC"));
        if (!marcado) {
            // Clearing the box removes what subcontracting had filled in: payment codes with their
            // names, the card and its holder, and the type itself. With the type empty, the call
            // to TipoSubcontratacaoChange below locks the payment fields and hides the card.
            for (const char *c : {"EMPRESA_LOCAL_PAGAR", "CODIGO_ESPECIE", "ESPECIE_TITULO_PAGAR", "CODIGO_EMPENHO_PAGAR",
                                  "DESCRICAO_LOCAL_PAGAR", "DESCRICAO_ESPECIE_TITULO", "DESCRICAO_EMPENHO", "CODIGO_BANCO",
                                  "NUMERO_CARTAO", "NUMERO_CONTROLE", "STATUS", "PORTADOR_CPF", "PORTADOR_RG", "PORTADOR_NOME",
                                  "PORTADOR_DATA_NASCIMENTO", "RESIDE_DESDE", "TIPO_CARTAO", "OPERADORA_CELULAR", "TIPO_PROPRIEDADE",
                                  "TIPO_SUBCONTRATACAO"})
                F(c).Clear();
        }
    }
    // The type may have been changed in code just above, so the radio group is reloaded before the
    // dependent fields are worked out from the column.
    DBRadioGroup_TipoSubcontratacao->Reload();
    TipoSubcontratacaoChange();
}

// Applies what follows from the type, in this order: reject a type the person may not use, propose
// the budget item, lock or unlock the payment fields, fill or clear them, and show or hide the
// card group.
void TF_Entidade2_Transportadora::TipoSubcontratacaoChange()
{
    const QString tipo = F("TIPO_SUBCONTRATACAO").AsString();
    const QString pessoa = TipoPessoa();
    const bool valida = Q_Config->FieldByName(QStringLiteral("CTE_VALIDA_CAD_SUBCONTRATADO")).AsInteger() == 1;
    if (valida && F("SUBCONTRATADO").AsInteger() == 1 && !tipo.isEmpty()) {
        QString troca;
        QString mensagem;
        if (pessoa == QLatin1String("F") && tipo != QLatin1String("CC") && tipo != QLatin1String("CI")) {
            // For a natural person the replacement depends on the value before the edit. If CI was
            // stored and the user picks CF, the type goes back to CI. If CC or nothing was stored,
            // the same choice becomes CC.
            troca = F("TIPO_SUBCONTRATACAO").OldValue().toString() == QLatin1String("CI") ? QStringLiteral("CI") : QStringLiteral("CC");
            mensagem = QStringLiteral("Para Transportadora do tipo Fisica só é permitido selecionar os Tipos Subcontratação - "
                                      "Conta Corrente e CIOT Manual.");
        } else if (pessoa == QLatin1String("J") && tipo != QLatin1String("CF")) {
            troca = QStringLiteral("CF");
            mensagem = QStringLiteral("Para Transportadora do tipo Juridica só é permitido selecionar o Tipo Subcontratação - Carta Frete.");
        }
        if (!troca.isEmpty()) {
            Dialogs::MessageDlg(mensagem, MsgDlgType::Warning, mbOK);
            if (!Editando())
                QryTransportadora->Edit();
            F("TIPO_SUBCONTRATACAO").SetAsString(troca);
            DBRadioGroup_TipoSubcontratacao->Reload();
            return;
        }
        const char *empenho = nullptr;
        if (pessoa == QLatin1String("F") && tipo == QLatin1String("CI"))
            empenho = "CTE_CODIGO_EMPENHO_CIOT";
        else if (pessoa == QLatin1String("J") && tipo == QLatin1String("CF"))
            empenho = "CTE_CODIGO_EMPENHO_CF";
        // The configured budget item is a proposal only: it goes in while editing and when none is
        // set, so a user's own choice survives. A natural person with CI and a legal one with CF
        // each have their own configuration column.
        if (empenho && Editando() && F("CODIGO_EMPENHO_PAGAR").IsNull()) {
            F("CODIGO_EMPENHO_PAGAR").SetValue(Q_Config->FieldByName(QLatin1String(empenho)).Value());
            F("DESCRICAO_EMPENHO").SetValue(descricaoEmpenho(F("CODIGO_EMPENHO_PAGAR").Value()));
        }
    }
    // An empty type and CC need no title data, so company, species and budget item are open only
    // for CF, CI and CA.
    const bool pagamento = !tipo.isEmpty() && tipo != QLatin1String("CC");
    HabilitaPagamento(pagamento);
    if (pagamento && Editando()) {
        // Only CF and CI take defaults from the configuration. For CA the user fills in the
        // company and species, and QryTransportadoraBeforePost requires them.
        if (tipo == QLatin1String("CF"))
            PreencheDoConfig("CTE_EMPRESA_TITULO_CF", "CTE_ESPECIE_TITULO_CF");
        else if (tipo == QLatin1String("CI"))
            PreencheDoConfig("CTE_EMPRESA_TITULO_CIOT", "CTE_ESPECIE_TITULO_CIOT");
    } else if (tipo == QLatin1String("CC") && Editando()) {
        // Changing to CC removes the payment codes, the species key and the shown names together.
        // Leaving one of them would store title data for a type that has none.
        for (const char *c : {"EMPRESA_LOCAL_PAGAR", "CODIGO_ESPECIE", "CODIGO_EMPENHO_PAGAR", "ESPECIE_TITULO_PAGAR",
                              "DESCRICAO_LOCAL_PAGAR", "DESCRICAO_ESPECIE_TITULO", "DESCRICAO_EMPENHO"})
            F(c).Clear();
    }
    GrupoCartao->parentWidget()->setVisible(tipo == QLatin1String("CA"));
}

// Locks by read-only and focus policy, as with the auto text, so the values stay readable.
// Searching is locked separately through the buttons, because the search writes to the row
// directly.
void TF_Entidade2_Transportadora::HabilitaPagamento(bool Habilita)
{
    for (DBEdit *e : {DBEdit_EmpresaLocal, DBEdit_EspecieTitulo, DBEdit_Empenho}) {
        e->SetReadOnly(!Habilita);
        e->setFocusPolicy(Habilita ? Qt::StrongFocus : Qt::NoFocus);
        if (SpeedButton *b = botaoDe(e))
            b->setEnabled(Habilita);
    }
}

// "Carta Frete" or "CIOT Manual" with no local company and species of its own: the configured ones.
void TF_Entidade2_Transportadora::PreencheDoConfig(const char *Empresa, const char *Especie)
{
    const Field &empresa = Q_Config->FieldByName(QLatin1String(Empresa));
    const Field &especie = Q_Config->FieldByName(QLatin1String(Especie));
    // All or nothing: both configured values must exist and both fields of the row must be empty.
    // If the user has already typed a company, the configured species is not added to it, so the
    // pair never mixes the two sources.
    if (empresa.IsNull() || especie.IsNull() || !F("EMPRESA_LOCAL_PAGAR").IsNull() || !F("CODIGO_ESPECIE").AsString().isEmpty())
        return;
    F("EMPRESA_LOCAL_PAGAR").SetValue(empresa.Value());
    DBEdit_EmpresaLocalExit();
    // The configuration holds the species by key, while this column holds its code, so it is
    // converted first. The key column of the row is filled later, in QryTransportadoraBeforePost.
    F("CODIGO_ESPECIE").SetValue(RetornaValorCampo(QStringLiteral("kavro_fin.especie_titulo"), QStringLiteral("codigo_especie"),
                                                   QStringLiteral("sequencial_especie_titulo"), QString(), especie.Value()));
    DBEdit_EspecieTituloExit();
}

// A payment code's exit check: empty clears the shown description; a code
// not found is refused with its message, focus back on the field.
void TF_Entidade2_Transportadora::SaidaCodigo(const char *Codigo, const char *Descricao, Variant (*Busca)(const Variant &),
                                              const char *Mensagem, DBEdit *Campo)
{
    if (!Editando())
        return;
    if (F(Codigo).AsString().trimmed().isEmpty()) {
        F(Descricao).Clear();
        return;
    }
    const Variant descricao = Busca(F(Codigo).Value());
    // The result is written before it is tested, so an unknown code loses its old name even though
    // it is refused. The code itself stays in the field for the user to correct.
    F(Descricao).SetValue(descricao);
    if (descricao.isNull())
        Recusa(QString::fromUtf8(Mensagem), Campo);
}

// Besides the field's exit, this runs after a search and from PreencheDoConfig. An unknown code
// raises Abort there too, which ends the caller before its next line.
void TF_Entidade2_Transportadora::DBEdit_EmpresaLocalExit()
{
    SaidaCodigo("EMPRESA_LOCAL_PAGAR", "DESCRICAO_LOCAL_PAGAR", nomeEmpresa,
                "ATENÇÃO! Empresa Local não localizada, por favor verifique!", DBEdit_EmpresaLocal);
}

void TF_Entidade2_Transportadora::DBEdit_EspecieTituloExit()
{
    SaidaCodigo("CODIGO_ESPECIE", "DESCRICAO_ESPECIE_TITULO", descricaoEspecie,
                "ATENÇÃO! Espécie do Título não localizada, por favor verifique!", DBEdit_EspecieTitulo);
}

void TF_Entidade2_Transportadora::DBEdit_EmpenhoExit()
{
    SaidaCodigo("CODIGO_EMPENHO_PAGAR", "DESCRICAO_EMPENHO", descricaoEmpenho,
                "ATENÇÃO! Conta Contábil não localizada, por favor verifique!", DBEdit_Empenho);
}

// Shows the method's name and refuses nothing: an empty or unknown code simply leaves the
// description empty.
void TF_Entidade2_Transportadora::DBEdit_CalculoCompraExit()
{
    if (Editando())
        F("DESCRICAO_CALCULO_COMPRA").SetValue(descricaoCalculo(F("ID_CALCULO_FRETE_COMPRA").Value()));
}

void TF_Entidade2_Transportadora::DBEdit_AutoTextoExit()
{
    SaidaCodigo("ID_AUTO_TEXTO", "NOME_AUTO_TEXTO", nomeAutoTexto, "ATENÇÃO! Auto Texto não localizado. Por favor verifique.",
                DBEdit_AutoTexto);
}

// The manager's name; its key is stored before the post (an emptied code keeps the stored manager).
void TF_Entidade2_Transportadora::DBEdit_GerenteExit()
{
    SaidaCodigo("CODIGO_GERENTE", "NOME_GERENTE", nomeGerente, "ATENÇÃO! Gerente não localizado, por favor verifique!", DBEdit_Gerente);
}

void TF_Entidade2_Transportadora::DBEdit_BancoExit()
{
    if (Editando() && !F("CODIGO_BANCO").AsString().trimmed().isEmpty())
        F("NOME_BANCO").SetValue(RetornaValorCampo(QStringLiteral("kavro_fin.banco"), QStringLiteral("nome"), QStringLiteral("codigo_banco"),
                                                   QString(), F("CODIGO_BANCO").Value()));
}

// Only an outgoing situation: an incoming or unknown one is cleared and refused.
void TF_Entidade2_Transportadora::DBEdit_SituacaoPisCofinsExit()
{
    if (!Editando())
        return;
    const QString codigo = F("SITUACAO_TRIBUTARIA_PIS_COFINS").AsString().trimmed();
    // An empty code skips the query. A code with no match turns into empty text, so below it
    // differs from both "S" and "E" and counts as not registered.
    const QString operacao = codigo.isEmpty() ? QString()
                                              : RetornaValorCampo(QStringLiteral("kavro_fis.situacao_tributaria_pis_cofins"),
                                                                  QStringLiteral("operacao"), QStringLiteral("codigo"), QString(), codigo)
                                                    .toString();
    if (operacao == QLatin1String("S")) {
        F("DESCRICAO_SITUACAO_PIS_COFINS")
            .SetValue(RetornaValorCampo(QStringLiteral("kavro_fis.situacao_tributaria_pis_cofins"), QStringLiteral("descricao"),
                                        QStringLiteral("codigo"), QString(), codigo));
        return;
    }
    // Both columns are cleared before the refusal, so unlike in SaidaCodigo the rejected code does
    // not remain. An emptied field also ends here and leaves quietly, with its old description
    // gone.
    F("SITUACAO_TRIBUTARIA_PIS_COFINS").Clear();
    F("DESCRICAO_SITUACAO_PIS_COFINS").Clear();
    if (codigo.isEmpty())
        return;
    Recusa(operacao == QLatin1String("E") ? QStringLiteral("ATENÇÃO: Situação Tributária inválida! Selecione uma Situação Tributária de Saída!")
                                          : QStringLiteral("ATENÇÃO: Situação Tributária não cadastrada!"),
           DBEdit_SituacaoPisCofins);
}

// An order category with the electronic manifest, or "<Nenhuma>".
void TF_Entidade2_Transportadora::DBEdit_CategoriaPedidoExit()
{
    if (!Editando())
        return;
    const QString nenhuma = QStringLiteral("<Nenhuma>");
    if (F("SEQUENCIAL_CATEGORIA_PEDIDO").IsNull()) {
        F("DESCRICAO_CATEGORIA_PEDIDO").SetAsString(nenhuma);
        return;
    }
    Query q(QStringLiteral("Data_Base"));
    // The category must also be marked for the electronic manifest. An existing category without
    // that mark gives no row and is refused like an unknown one.
    q.SQL.SetText(QStringLiteral("SELECT DESCRICAO FROM KAVRO_VEN.CATEGORIA_PEDIDO WHERE MANIFESTO_ELETRONICO = 1 "
                                 "AND SEQUENCIAL_CATEGORIA_PEDIDO = :C"));
    q.ParamByName(QStringLiteral("C")).SetValue(F("SEQUENCIAL_CATEGORIA_PEDIDO").Value());
    q.Open();
    if (!q.IsEmpty()) {
        F("DESCRICAO_CATEGORIA_PEDIDO").SetValue(q.Fields(0).Value());
        return;
    }
    // The label is reset before the message, so it does not keep the name of the previous category
    // beside the rejected code.
    F("DESCRICAO_CATEGORIA_PEDIDO").SetAsString(nenhuma);
    Dialogs::MessageDlg(QStringLiteral("Categoria inválida ou não cadastrada."), MsgDlgType::Warning, mbOK);
    if (DBEdit_CategoriaPedido->isVisible())
        FocaControle(DBEdit_CategoriaPedido);
    throw Abort();
}

// --- CT-e and MDF-e ---------------------------------------------------------------------------

void TF_Entidade2_Transportadora::HabilitaCTe(bool Habilita)
{
    HabilitaCampos({DBEdit_Serie, chkSerieForaEstado, DBEdit_SituacaoPisCofins, DBEdit_AliquotaPis, DBEdit_AliquotaCofins, DBEdit_RNTRC},
                   Habilita);
    // The second series needs two conditions, CT-e on and its own box ticked, so it is kept out of
    // the common list above.
    DBEdit_SerieForaEstado->setEnabled(Habilita && chkSerieForaEstado->Checked());
    Listas->HabilitaCTe(Habilita);
}

void TF_Entidade2_Transportadora::HabilitaMDFe(bool Habilita)
{
    HabilitaCampos({DBRadioGroup_TipoEmitente, DBComboBox_TipoTransportador, DBEdit_CategoriaPedido, DBCheckBox_MDFeAutomatico,
                    DBEdit_RNTRC_MDFe},
                   Habilita);
    Listas->HabilitaMDFe(Habilita);
}

// Runs on a click and whenever the CT-e page is entered, so repeating it must do no harm: with the
// box ticked it only fills rates that are still null and keeps the ones already typed.
void TF_Entidade2_Transportadora::chkGerarCTeClick()
{
    if (!eventos_)
        return;
    if (!Editando())
        QryTransportadora->Edit();
    const bool marcado = chkGerarCTe->Checked();
    F("GERAR_CONHECIMENTO_TRANSPORTE").SetAsInteger(marcado ? 1 : 0);
    if (marcado) {
        for (const char *c : {"ALIQUOTA_PIS", "ALIQUOTA_COFINS"})
            if (F(c).IsNull())
                F(c).SetAsFloat(0);
    } else {
        // The second series is switched off first, and its handler is called directly so that its
        // flag becomes 0 and its series is cleared. It has to happen while eventos_ is on, which
        // the test at the top has ensured.
        chkSerieForaEstado->SetChecked(false);
        chkSerieForaEstadoClick();
        for (const char *c : {"SERIE_TRANSPORTE", "SITUACAO_TRIBUTARIA_PIS_COFINS", "DESCRICAO_SITUACAO_PIS_COFINS", "ALIQUOTA_PIS",
                              "ALIQUOTA_COFINS"})
            F(c).Clear();
        // The MDF-e page uses the same RNTRC, so the number is cleared only if the manifest is off
        // as well. chkGerarMDFeClick makes the mirror test.
        if (F("MDFE_GERAR").AsInteger() == 0)
            F("RNTRC").Clear();
    }
    HabilitaCTe(marcado);
}

void TF_Entidade2_Transportadora::chkSerieForaEstadoClick()
{
    if (!eventos_)
        return;
    if (!Editando())
        QryTransportadora->Edit();
    const bool marcado = chkSerieForaEstado->Checked();
    F("UTILIZA_SERIE_TRAN_FORA_ESTADO").SetAsInteger(marcado ? 1 : 0);
    // The series is dropped together with its flag. Otherwise a hidden value would stay in the row
    // and come back when the box is ticked again.
    if (!marcado)
        F("SERIE_TRANSPORTE_FORA_ESTADO").Clear();
    DBEdit_SerieForaEstado->setEnabled(marcado && chkGerarCTe->Checked());
}

// Ticking opens the series list, and clearing empties the manifest's columns and closes that list.
// HabilitaMDFe comes last in both cases, after the series have been opened or closed.
void TF_Entidade2_Transportadora::chkGerarMDFeClick()
{
    if (!eventos_)
        return;
    if (!Editando())
        QryTransportadora->Edit();
    const bool marcado = chkGerarMDFe->Checked();
    F("MDFE_GERAR").SetAsInteger(marcado ? 1 : 0);
    if (marcado) {
        Listas->AbreSeriesMDFe();
    } else {
        F("TIPO_EMITENTE").Clear(); // "Nenhum" is stored as null
        DBRadioGroup_TipoEmitente->Reload();
        F("MDFE_SERIE").Clear();
        F("SEQUENCIAL_CATEGORIA_PEDIDO").Clear();
        F("DESCRICAO_CATEGORIA_PEDIDO").Clear();
        // Keeps the RNTRC while the CT-e still uses it, since both pages edit one column.
        if (F("GERAR_CONHECIMENTO_TRANSPORTE").AsInteger() == 0)
            F("RNTRC").Clear();
        F("GERA_MDFE_AUTOMATICO").SetAsInteger(0);
        Listas->FechaSeriesMDFe();
    }
    HabilitaMDFe(marcado);
}

// Issuer type "2" provides no transport service, so the transporter type returns to "NS" and is
// locked. With the other types it opens only while the MDF-e box is ticked. The row is changed
// only during an edit, but the lock is applied in any state.
void TF_Entidade2_Transportadora::TipoEmitenteClick()
{
    const bool naoPrestacao = F("TIPO_EMITENTE").AsString() == QLatin1String("2");
    if (naoPrestacao && Editando()) {
        F("TIPO_TRANSPORTADOR").SetAsString(QStringLiteral("NS"));
        DBComboBox_TipoTransportador->Reload();
    }
    DBComboBox_TipoTransportador->setEnabled(!naoPrestacao && chkGerarMDFe->Checked());
}

// --- Saving -----------------------------------------------------------------------------------

void TF_Entidade2_Transportadora::QryTransportadoraBeforePost()
{
    // The ledger account typed as its number.
    {
        // The user types the account number while the row stores the account's key. No match
        // clears the key, an account that has child accounts is refused, and a last-level account
        // supplies its key. The braces close this query before the other checks start.
        Query conta(QStringLiteral("Data_Base"));
        conta.SQL.SetText(QString::fromUtf8(TransportadoraSQL::ContaDoNumero));
        conta.ParamByName(QStringLiteral("numero_conta")).SetAsString(F("NUMERO_CONTA").AsString());
        conta.Open();
        if (conta.IsEmpty())
            F("CODIGO_CONTA_CONTABIL").Clear();
        else if (conta.FieldByName(QStringLiteral("possui_filhos")).AsInteger() > 0)
            Recusa(QStringLiteral("A conta contábil não é do último nível !"), DBEdit_NumeroConta);
        else
            F("CODIGO_CONTA_CONTABIL").SetValue(conta.FieldByName(QStringLiteral("codigo_conta_contabil")).Value());
    }
    if (F("GERAR_CONHECIMENTO_TRANSPORTE").AsInteger() == 1) {
        // A series of "0" counts as missing, as does an empty one. The second series is demanded
        // only when its flag is set.
        if (vazioOuZero(F("SERIE_TRANSPORTE")))
            Recusa(QStringLiteral("ATENÇÃO: É necessário informar o campo \"Série\" na aba Conhecimento de Transporte!"), DBEdit_Serie);
        if (F("UTILIZA_SERIE_TRAN_FORA_ESTADO").AsInteger() == 1 && vazioOuZero(F("SERIE_TRANSPORTE_FORA_ESTADO")))
            Recusa(QStringLiteral("ATENÇÃO: É necessário informar o campo \"Série Fora do Estado\" na aba Conhecimento de Transporte!"),
                   DBEdit_SerieForaEstado);
        const QString situacao = F("SITUACAO_TRIBUTARIA_PIS_COFINS").AsString().trimmed();
        if (situacao.isEmpty())
            Recusa(QStringLiteral("ATENÇÃO: É necessário informar o campo \"Situação Tributária\" na aba Conhecimento de Transporte!"),
                   DBEdit_SituacaoPisCofins);
        // Checks again what the field's exit handler checks, because a save can come without
        // leaving the field and an old row may hold a situation that was never tested here.
        const QString operacao = RetornaValorCampo(QStringLiteral("kavro_fis.situacao_tributaria_pis_cofins"), QStringLiteral("operacao"),
                                                   QStringLiteral("codigo"), QString(), situacao)
                                     .toString();
        if (operacao == QLatin1String("E"))
            Recusa(QStringLiteral("ATENÇÃO: Situação Tributária inválida! Selecione uma Situação Tributária de Saída!"), DBEdit_SituacaoPisCofins);
        if (operacao != QLatin1String("S"))
            Recusa(QStringLiteral("ATENÇÃO: Situação Tributária não cadastrada!"), DBEdit_SituacaoPisCofins);
    }
    const QString tipo = F("TIPO_SUBCONTRATACAO").AsString();
    // These three types are paid through a title, so company, species and budget item are all
    // required and each must exist. The names shown are refreshed with what the lookups return.
    // Recusa leaves at the first problem, so the user gets one message at a time.
    if (tipo == QLatin1String("CF") || tipo == QLatin1String("CI") || tipo == QLatin1String("CA")) {
        if (F("EMPRESA_LOCAL_PAGAR").IsNull())
            Recusa(QStringLiteral("ATENÇÃO! É necessário informar a \"Empresa Local\" na aba Frete Venda, por favor verifique."),
                   DBEdit_EmpresaLocal);
        const Variant empresa = nomeEmpresa(F("EMPRESA_LOCAL_PAGAR").Value());
        if (empresa.isNull())
            Recusa(QStringLiteral("ATENÇÃO! Empresa Local não localizado, por favor verifique!"), DBEdit_EmpresaLocal);
        F("DESCRICAO_LOCAL_PAGAR").SetValue(empresa);
        if (F("CODIGO_ESPECIE").AsString().trimmed().isEmpty())
            Recusa(QStringLiteral("ATENÇÃO! É necessário informar a \"Espécie Título\" na aba Frete Venda, por favor verifique."),
                   DBEdit_EspecieTitulo);
        // Reads key and description in one query. The key is needed for ESPECIE_TITULO_PAGAR,
        // which is written only after the budget item has passed as well.
        Query especie(QStringLiteral("Data_Base"));
        especie.SQL.SetText(QStringLiteral("SELECT SEQUENCIAL_ESPECIE_TITULO, DESCRICAO FROM KAVRO_FIN.ESPECIE_TITULO WHERE CODIGO_ESPECIE = :C"));
        especie.ParamByName(QStringLiteral("C")).SetAsString(F("CODIGO_ESPECIE").AsString().trimmed());
        especie.Open();
        if (especie.IsEmpty())
            Recusa(QStringLiteral("ATENÇÃO! Espécie do Título não localizada, por favor verifique!"), DBEdit_EspecieTitulo);
        F("DESCRICAO_ESPECIE_TITULO").SetValue(especie.FieldByName(QStringLiteral("DESCRICAO")).Value());
        if (F("CODIGO_EMPENHO_PAGAR").AsString().trimmed().isEmpty())
            Recusa(QStringLiteral("ATENÇÃO! É necessário informar a \"Conta Contábil\" na aba Frete Venda, por favor verifique."),
                   DBEdit_Empenho);
        const Variant empenho = descricaoEmpenho(F("CODIGO_EMPENHO_PAGAR").Value());
        if (empenho.isNull())
            Recusa(QStringLiteral("ATENÇÃO! Conta Contábil não localizada, por favor verifique!"), DBEdit_Empenho);
        F("DESCRICAO_EMPENHO").SetValue(empenho);
        F("ESPECIE_TITULO_PAGAR").SetValue(especie.FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO")).Value());
    } else {
        F("CODIGO_ESPECIE").Clear();
    }
    // A cleared manager code keeps the stored manager.
    if (!F("CODIGO_GERENTE").AsString().trimmed().isEmpty()) {
        Query gerente(QStringLiteral("Data_Base"));
        gerente.SQL.SetText(QString::fromUtf8(TransportadoraSQL::GerenteDoCodigo));
        gerente.ParamByName(QStringLiteral("CODIGO")).SetValue(F("CODIGO_GERENTE").Value());
        gerente.Open();
        if (gerente.IsEmpty()) {
            // The message is left out when the manager field already has the focus. The post is
            // stopped in both cases.
            if (!DBEdit_Gerente->hasFocus())
                Dialogs::MessageDlg(QStringLiteral("ATENÇÃO! Gerente não localizado, por favor verifique!"), MsgDlgType::Warning, mbOK);
            if (DBEdit_Gerente->isVisible())
                FocaControle(DBEdit_Gerente);
            throw Abort();
        }
        // The typed code is turned into the manager's entity key here, which is what links the
        // carrier to the manager. Until this point, choosing a manager has only changed the code
        // and the name.
        F("ID_ENTIDADE_GERENTE").SetValue(gerente.FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
        F("NOME_GERENTE").SetValue(gerente.FieldByName(QStringLiteral("NOME")).Value());
    }
    if (F("MDFE_GERAR").AsInteger() == 1) {
        // Looks at the series already in the database, not at those in the window. That is why
        // B_GravaClick applies the series list before the base class saves. No row gives a null
        // value, which converts to 0 and is refused.
        if (valorDe(TransportadoraSQL::SeriesMDFeGravadas, QStringLiteral("CODIGO"), CodigoTransportadora()).toInt() == 0)
            Recusa(QStringLiteral("ATENÇÃO! É necessário informar o Número de Série na aba Manifesto de Documentos Fiscais!"),
                   Listas->FocoSeriesMDFe());
        // The RNTRC is required only for issuer type "1". A row without an issuer type passes this
        // line and is stopped by the next one.
        if (vazioOuZero(F("RNTRC")) && F("TIPO_EMITENTE").AsString() == QLatin1String("1"))
            Recusa(QStringLiteral("ATENÇÃO! É necessário informar o \"RNTRC\" na aba Manifesto de Documentos Fiscais!"), DBEdit_RNTRC_MDFe);
        if (vazioOuZero(F("TIPO_EMITENTE")))
            Recusa(QStringLiteral("ATENÇÃO: É necessário informar o campo \"Tipo Emitente\" na aba Manifesto de Documentos Fiscais!"),
                   DBRadioGroup_TipoEmitente);
        if (vazioOuZero(F("SEQUENCIAL_CATEGORIA_PEDIDO")))
            Recusa(QStringLiteral("ATENÇÃO: É necessário informar o campo \"Categoria\" na aba Manifesto de Documentos Fiscais!"),
                   DBEdit_CategoriaPedido);
    }
    if (F("SUBCONTRATADO").AsInteger() == 1 && tipo.isEmpty()) {
        PageControl1->SetActivePage(TabFreteVenda);
        Recusa(QStringLiteral("ATENÇÃO: É necessário informar o Tipo de Subcontratação."), DBRadioGroup_TipoSubcontratacao);
    }
}

// The enabled test matters because a call to this method does not have to come from a click on the
// button. The series go first, since the MDF-e check in QryTransportadoraBeforePost reads them
// from the database.
void TF_Entidade2_Transportadora::B_GravaClick(QObject *Sender)
{
    if (!B_Grava->Enabled())
        return;
    Listas->AplicaSeriesMDFe();
    TF_Entidade2_Papel::B_GravaClick(Sender);
}

void TF_Entidade2_Transportadora::FormClose(QObject *Sender, CloseAction &Action)
{
    // Rows still open in the two grids are posted on closing, through the same checks as usual. A
    // refusal arrives as Abort and is swallowed, so it cannot keep the window open, and the base
    // class still gets its turn.
    try {
        for (Query *q : {Q_Rateio_Frete_Compra, Q_Transportadora_Frete_Venda})
            if (q->State() == DataSetState::Edit || q->State() == DataSetState::Insert)
                q->Post();
    } catch (const Abort &) {
    }
    TF_Entidade2_Papel::FormClose(Sender, Action);
}
