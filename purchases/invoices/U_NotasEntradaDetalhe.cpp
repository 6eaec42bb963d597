/*
 * Builds and drives the window that edits one purchase invoice's header, with its items, taxes and
 * cost distribution on tabs. The constructor lays out the boxes by column name and wires their
 * handlers. The record itself is MainTable, the list's data set, which must be active before
 * FormShow runs. FormShow then decides from the invoice's origin, its category and the
 * configuration which tabs and boxes are offered. Leaving a code box, or picking a value in a
 * search, fills the columns that depend on it. Grava writes the audit line of a changed number
 * together with the save, and FormClose can refuse to close while the cost distribution does not
 * match the total.
 */
#include "purchases/invoices/U_NotasEntradaDetalhe.h"

#include "foundation/ContaContabil.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/lookups/PesquisaSQL.h"
#include "platform/db/DatabaseError.h"
#include "purchases/invoices/NotasEntradaSQL.h"
#include "purchases/invoices/U_NotasEntrada.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <QGroupBox>

// Starts null, so code that reaches the window through this pointer needs it assigned first.
TF_NotasEntradaDetalhe *F_NotasEntradaDetalhe = nullptr;

using namespace Construtores;

namespace {

// Decodes UTF-8, so captions and messages with accents go through here; a Latin-1 conversion would
// garble them.
QString S(const char *t) { return QString::fromUtf8(t); }

// The query belongs to dono and is freed with it. Only the text is set here: parameters and Open
// are left to the methods that know the current invoice.
Query *consulta(QObject *dono, const char *nome, const char *sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->SQL.SetText(QString::fromUtf8(sql));
    return q;
}

// Gives the box its column but no data set, because the list hands MainTable over only after
// construction. The Latin-1 conversion means names and columns must be plain ASCII.
DBEdit *campo(QWidget *pai, const char *nome, const char *coluna)
{
    return new DBEdit(pai, QString::fromLatin1(nome), nullptr, QString::fromLatin1(coluna));
}

Label *rotulo(QWidget *pai, const char *nome, const char *texto)
{
    return new Label(pai, QString::fromLatin1(nome), S(texto));
}

// A box painted as the product's windows paint it (white, clMenu, ...).
void pinta(QWidget *w, const QColor &cor)
{
    // Works on a copy of the widget's palette, so every colour role other than the box background
    // stays as it was.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}
const QColor Branco(255, 255, 255);
const QColor CorMenu(240, 240, 240); // clMenu

// Reads a missing value as 0, so a configuration that was never set counts as switched off.
// Fractions are cut, not rounded: 1.9 gives 1.
int inteiro(const Variant &v) { return v.isNull() ? 0 : int(v.toDouble()); }

} // namespace

// Order counts here: each lookup query is created before the combo box that takes its pointer, and
// each panel before the boxes inside it. The handlers are wired near the end, once the boxes they
// belong to exist.
TF_NotasEntradaDetalhe::TF_NotasEntradaDetalhe(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("F_NotasEntradaDetalhe"));
    SetCaption(QStringLiteral("Detalhes Nota Entrada"));
    Q_Parametros = consulta(this, "Q_Parametros", NotasEntradaSQL::Parametros);
    Q_ModalidadeFrete = consulta(this, "Q_ModalidadeFrete", NotasEntradaSQL::ModalidadeFrete);
    Q_UF = consulta(this, "Q_UF", NotasEntradaSQL::Estados);
    // Same text as Q_UF but a separate query, because Valida_UF_Destino closes it for categories
    // without freight while the plate's state list has to stay open.
    Q_UF_Destino = consulta(this, "Q_UF_Destino", NotasEntradaSQL::Estados);

    // The header panel.
    Panel1 = new Panel(Client(), QStringLiteral("Panel1"));
    Client()->AddRow(Panel1);
    Label1 = rotulo(Panel1, "Label1", "Fornecedor");
    DBEdit1 = campo(Panel1, "DBEdit1", "CGC_FORNECEDOR");
    DBText1 = campo(Panel1, "DBText1", "RAZAO_SOCIAL_FORNECEDOR");
    // The name is filled by DBEdit1Exit from the code typed beside it, so it takes neither typing
    // nor the Tab key.
    DBText1->SetReadOnly(true);
    DBText1->setFocusPolicy(Qt::NoFocus);
    DBText1->setMinimumWidth(280);
    Panel1->AddRow(Linha(Panel1, {Label1, DBEdit1, DBText1}));
    b_fornecedor = BotaoDePesquisa(DBEdit1);
    b_fornecedor->setObjectName(QStringLiteral("b_fornecedor"));

    DBEdit4 = campo(Panel1, "DBEdit4", "NOTA_ENTRADA");
    Label_Documento = rotulo(Panel1, "Label_Documento", "Documento");
    DBEdit25 = campo(Panel1, "DBEdit25", "DOCUMENTO");
    Label_Complemento = rotulo(Panel1, "Label_Complemento", "Complemento");
    DBEdit30 = campo(Panel1, "DBEdit30", "NUMERO_COMPLEMENTO");
    Panel1->AddRow(Linha(Panel1, {rotulo(Panel1, "Label4", "Número"), DBEdit4, Label_Documento, DBEdit25,
                                  Label_Complemento, DBEdit30}));

    DBEdit5 = Codigo(Panel1, QStringLiteral("DBEdit5"), QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA"),
                     QStringLiteral("RAZAO_SOCIAL_EMPRESA"));
    b_empresa = BotaoDePesquisa(DBEdit5);
    b_empresa->setObjectName(QStringLiteral("b_empresa"));
    DBEdit28 = Codigo(Panel1, QStringLiteral("DBEdit28"), QStringLiteral("Categoria"),
                      QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), QStringLiteral("NOME_CATEGORIA"));
    b_categoria = BotaoDePesquisa(DBEdit28);
    b_categoria->setObjectName(QStringLiteral("b_categoria"));
    DBEdit32 = Codigo(Panel1, QStringLiteral("DBEdit32"), S("Propriedade Rural"), QStringLiteral("ID_PROPRIEDADE_RURAL"),
                      QStringLiteral("PROPRIEDADE_RURAL"));
    SpeedButton5 = BotaoDePesquisa(DBEdit32);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    DBEdit_ChaveAcessoNFe = Campo(Panel1, QStringLiteral("DBEdit_ChaveAcessoNFe"), QStringLiteral("Chave de Acesso"),
                                  QStringLiteral("CHAVE_ACESSO_NFE"));
    // Closed until a show decides (ExibeChaveAcesso).
    DBEdit_ChaveAcessoNFe->setEnabled(false);
    PnlControleTimbrado = Grupo(Panel1, QStringLiteral("Timbrado"));
    // Grupo returns the inner panel, and the frame around it is the panel's parent. Showing or
    // hiding the group therefore goes through parentWidget() throughout; hiding only the panel
    // would leave an empty frame.
    PnlControleTimbrado->parentWidget()->setObjectName(QStringLiteral("PnlControleTimbrado"));
    DBETimbrado = Campo(PnlControleTimbrado, QStringLiteral("DBETimbrado"), S("Nº Timbrado"), QStringLiteral("NUMERO_TIMBRADO"));
    Panel *situacao = Grupo(Panel1, S("Situação"));
    DBEdit_Situacao = campo(situacao, "DBEdit_Situacao", "DESCRICAO_SITUACAO");
    // Under the caption "Senha" this shows SEQUENCIAL_NOTA_ENTRADA, the key by which the checks on
    // closing find the invoice.
    DBEdit_Senha = campo(situacao, "DBEdit_Senha", "SEQUENCIAL_NOTA_ENTRADA");
    for (DBEdit *e : {DBEdit_Situacao, DBEdit_Senha}) {
        e->SetReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    situacao->AddRow(Linha(situacao, {DBEdit_Situacao, rotulo(situacao, "Label_Senha", "Senha"), DBEdit_Senha}));

    // The tabs.
    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    TabSheet1 = PageControl1->AddSheet(QStringLiteral("TabSheet1"), QStringLiteral("Dados"));
    // Five sheets share the caption "Itens" (TabSheet2, 7, 8, 4 and 10). aplicaAbas shows those
    // that DecideAbas picks for the invoice, so code must tell them apart by pointer and not by
    // caption.
    TabSheet2 = PageControl1->AddSheet(QStringLiteral("TabSheet2"), QStringLiteral("Itens"));
    TabSheet7 = PageControl1->AddSheet(QStringLiteral("TabSheet7"), QStringLiteral("Itens"));
    TabSheet8 = PageControl1->AddSheet(QStringLiteral("TabSheet8"), QStringLiteral("Itens"));
    TabSheet4 = PageControl1->AddSheet(QStringLiteral("TabSheet4"), QStringLiteral("Itens"));
    TabSheet10 = PageControl1->AddSheet(QStringLiteral("TabSheet10"), QStringLiteral("Itens"));
    TabSheet3 = PageControl1->AddSheet(QStringLiteral("TabSheet3"), QStringLiteral("Impostos"));
    TabSheet5 = PageControl1->AddSheet(QStringLiteral("TabSheet5"), QStringLiteral("Rateio de Frete"));
    TabSheet6 = PageControl1->AddSheet(QStringLiteral("TabSheet6"), S("Conferência"));
    TabSheet9 = PageControl1->AddSheet(QStringLiteral("TabSheet9"), QStringLiteral("Financeiro"));
    // Assigned after the last sheet is added, so that adding sheets cannot run PageControl1Change,
    // which looks for TabSheet9 among the tabs.
    PageControl1->OnChange = [this](QObject *s) { PageControl1Change(s); };

    // "Dados": dates, series and species, the complement, the values.
    DBDateEdit5 = new DBDateEdit(TabSheet1, QStringLiteral("DBDateEdit5"), nullptr, QStringLiteral("DATA_EMISSAO"));
    DBDateEdit3 = new DBDateEdit(TabSheet1, QStringLiteral("DBDateEdit3"), nullptr, QStringLiteral("DATA_ENTRADA"));
    DBEdtModeloDocumento = campo(TabSheet1, "DBEdtModeloDocumento", "CODIGO_MODELO_DOCUMENTO");
    DBEdit44 = campo(TabSheet1, "DBEdit44", "SERIE");
    TabSheet1->AddRow(Linha(TabSheet1, {rotulo(TabSheet1, "Label_Modelo", "Modelo"), DBEdtModeloDocumento,
                                        rotulo(TabSheet1, "Label_Emissao", "Emissão"), DBDateEdit5,
                                        rotulo(TabSheet1, "Label_Entrada", "Entrada"), DBDateEdit3,
                                        rotulo(TabSheet1, "Label_Serie", "Série"), DBEdit44,
                                        rotulo(TabSheet1, "Label_Especie", "Espécie"),
                                        campo(TabSheet1, "DBEdit_Especie", "ESPECIE")}));
    B_ModeloDocumento = BotaoDePesquisa(DBEdtModeloDocumento);
    B_ModeloDocumento->setObjectName(QStringLiteral("B_ModeloDocumento"));
    // Both lists stay closed until ExibeDadosEnergiaEletrica meets an electricity invoice; other
    // invoices never read them.
    Q_TipoLigacao = consulta(this, "Q_TipoLigacao", NotasEntradaSQL::TiposLigacao);
    Q_GrupoTensao = consulta(this, "Q_GrupoTensao", NotasEntradaSQL::GruposTensao);
    pnlNotaEnergiaEletrica = new Panel(TabSheet1, QStringLiteral("pnlNotaEnergiaEletrica"));
    TabSheet1->AddRow(pnlNotaEnergiaEletrica);
    DBLookupTipoLigacao = new DBLookupComboBox(pnlNotaEnergiaEletrica, QStringLiteral("DBLookupTipoLigacao"), nullptr,
                                               QStringLiteral("CODIGO_TIPO_LIGACAO"), Q_TipoLigacao,
                                               QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    DBLookupGrupoTensao = new DBLookupComboBox(pnlNotaEnergiaEletrica, QStringLiteral("DBLookupGrupoTensao"), nullptr,
                                               QStringLiteral("CODIGO_GRUPO_TENSAO"), Q_GrupoTensao,
                                               QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"));
    pnlNotaEnergiaEletrica->AddRow(Linha(pnlNotaEnergiaEletrica,
                                         {rotulo(pnlNotaEnergiaEletrica, "Label_TipoLigacao", "Tipo Ligação"),
                                          DBLookupTipoLigacao,
                                          rotulo(pnlNotaEnergiaEletrica, "Label_GrupoTensao", "Grupo Tensão"),
                                          DBLookupGrupoTensao}));
    GroupBox2 = Grupo(TabSheet1, QStringLiteral("Complemento"));
    GroupBox2->parentWidget()->setObjectName(QStringLiteral("GroupBox2"));
    PnlTransportadora = new Panel(GroupBox2, QStringLiteral("PnlTransportadora"));
    GroupBox2->AddRow(PnlTransportadora);
    DBLookupComboBox3 = new DBLookupComboBox(PnlTransportadora, QStringLiteral("DBLookupComboBox3"), nullptr,
                                             QStringLiteral("TIPO_FRETE"), Q_ModalidadeFrete, QStringLiteral("TIPO_FRETE"),
                                             QStringLiteral("DESCRICAO"));
    PnlTransportadora->AddRow(QStringLiteral("Modalidade Frete"), DBLookupComboBox3);
    DBEdit_Transportadora = campo(PnlTransportadora, "DBEdit_Transportadora", "SEQUENCIAL_TRANSPORTADORA");
    DBEdit_Placa = campo(PnlTransportadora, "DBEdit_Placa", "PLACA_VEICULO");
    DBLookupComboBox2 = new DBLookupComboBox(PnlTransportadora, QStringLiteral("DBLookupComboBox2"), nullptr,
                                             QStringLiteral("UF_PLACA"), Q_UF, QStringLiteral("UF"), QStringLiteral("UF"));
    // The row is kept in a member so that aplicaAbas can hide the labels together with their
    // boxes.
    LinhaTransportadora = Linha(PnlTransportadora,
                                {rotulo(PnlTransportadora, "Label_Transportadora", "Transportadora"), DBEdit_Transportadora,
                                 campo(PnlTransportadora, "DBText_Transportadora", "RAZAO_SOCIAL_TRANSPORTADORA"),
                                 rotulo(PnlTransportadora, "Label_Placa", "Placa"), DBEdit_Placa,
                                 rotulo(PnlTransportadora, "Label_UFPlaca", "UF"), DBLookupComboBox2});
    PnlTransportadora->AddRow(LinhaTransportadora);
    DBEdit_ModalidadeTransporte = campo(PnlTransportadora, "DBEdit_ModalidadeTransporte", "CODIGO_MODALIDADE_TRANSPORTE");
    LinhaModalidadeTransporte =
        Linha(PnlTransportadora, {rotulo(PnlTransportadora, "Label_ModalidadeTransporte", "Modalidade Transporte"),
                                  DBEdit_ModalidadeTransporte,
                                  campo(PnlTransportadora, "DBText_ModalidadeTransporte", "DESCRICAO_MODALIDADE_TRANSP")});
    PnlTransportadora->AddRow(LinhaModalidadeTransporte);
    PnlComplemento = new Panel(GroupBox2, QStringLiteral("PnlComplemento"));
    GroupBox2->AddRow(PnlComplemento);
    Label57 = rotulo(PnlComplemento, "Label57", "Ordem Compra Gado");
    DBEdit51 = campo(PnlComplemento, "DBEdit51", "ID_ORDEM_COMPRA_GADO");
    LinhaOrdemCompraGado = Linha(PnlComplemento, {Label57, DBEdit51});
    PnlComplemento->AddRow(LinhaOrdemCompraGado);
    SpeedButton9 = BotaoDePesquisa(DBEdit51);
    SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
    PnlComplemento->AddRow(Linha(PnlComplemento, {rotulo(PnlComplemento, "Label_PesoBruto", "Peso Bruto"),
                                                  campo(PnlComplemento, "DBEdit_PesoBruto", "PESO_BRUTO"),
                                                  rotulo(PnlComplemento, "Label_PesoLiquido", "Peso Líquido"),
                                                  campo(PnlComplemento, "DBEdit_PesoLiquido", "PESO_LIQUIDO")}));

    Panel3 = Grupo(TabSheet1, QStringLiteral("Valores"));
    Panel3->setObjectName(QStringLiteral("Panel3"));
    DBEdit37 = Campo(Panel3, QStringLiteral("DBEdit37"), QStringLiteral("Total Produtos"), QStringLiteral("TOTAL_PRODUTOS"));
    Campo(Panel3, QStringLiteral("DBEdit_Descontos"), QStringLiteral("Descontos"), QStringLiteral("DESCONTOS"));
    Campo(Panel3, QStringLiteral("DBEdit_Frete"), QStringLiteral("Frete"), QStringLiteral("FRETE"));
    Campo(Panel3, QStringLiteral("DBEdit_Despesas"), QStringLiteral("Despesas Acessórias"), QStringLiteral("DESPESAS_ACESSORIAS"));
    Campo(Panel3, QStringLiteral("DBEdit_IPI"), QStringLiteral("IPI"), QStringLiteral("VALOR_IPI"));
    DBEdit48 = Campo(Panel3, QStringLiteral("DBEdit48"), QStringLiteral("Substituição ICMS"), QStringLiteral("SUBSTITUICAO_ICMS"));
    DBEdit42 = Campo(Panel3, QStringLiteral("DBEdit42"), QStringLiteral("Valor Total"), QStringLiteral("VALOR_TOTAL"));
    pnlEmpenho = Grupo(TabSheet1, QStringLiteral("Empenho"));
    pnlEmpenho->parentWidget()->setObjectName(QStringLiteral("pnlEmpenho"));
    Label52 = rotulo(pnlEmpenho, "Label52", "Empenho");
    DBEdit46 = campo(pnlEmpenho, "DBEdit46", "CODIGO_EMPENHO");
    DBEdit47 = campo(pnlEmpenho, "DBEdit47", "CODIGO_OBJETO_CUSTO");
    pnlEmpenho->AddRow(Linha(pnlEmpenho, {Label52, DBEdit46, rotulo(pnlEmpenho, "Label53", "Código Objeto Custo"), DBEdit47}));
    DBLookupComboBox1 = new DBLookupComboBox(TabSheet1, QStringLiteral("DBLookupComboBox1"), nullptr,
                                             QStringLiteral("UF_DESTINO"), Q_UF_Destino, QStringLiteral("UF"),
                                             QStringLiteral("UF"));
    LinhaUFDestino = Linha(TabSheet1, {rotulo(TabSheet1, "Label_UFDestino", "UF Destino"), DBLookupComboBox1});
    TabSheet1->AddRow(LinhaUFDestino);
    DBMemo_Observacoes = Campo<DBMemo>(TabSheet1, QStringLiteral("DBMemo_Observacoes"), S("O&bservação"),
                                       QStringLiteral("OBSERVACOES"));

    // "Impostos": the tax summary and the other taxes.
    GrIcmsIpi = Grupo(TabSheet3, QStringLiteral("ICMS/IPI/PIS/COFINS/ISS"));
    GrIcmsIpi->parentWidget()->setObjectName(QStringLiteral("GrIcmsIpi"));
    GrOutrosImpostos = Grupo(TabSheet3, QStringLiteral("Outros Impostos"));
    GrOutrosImpostos->parentWidget()->setObjectName(QStringLiteral("GrOutrosImpostos"));

    // The exit handlers have two callers: the box when the focus leaves it, and pesquisa after a
    // search. A typed code and a picked one thus go through the same checks and fill the same
    // columns.
    b_fornecedor->OnClick = [this](QObject *s) { b_fornecedorClick(s); };
    b_empresa->OnClick = [this](QObject *s) { b_empresaClick(s); };
    b_categoria->OnClick = [this](QObject *s) { b_categoriaClick(s); };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    DBEdit5->OnExit = [this](QObject *s) { DBEdit5Exit(s); };
    DBEdit28->OnExit = [this](QObject *s) { DBEdit28Exit(s); };
    B_ModeloDocumento->OnClick = [this](QObject *s) { B_ModeloDocumentoClick(s); };
    DBEdtModeloDocumento->OnExit = [this](QObject *s) { DBEdtModeloDocumentoExit(s); };
    DBEdit_Transportadora->OnExit = [this](QObject *s) { DBEdit_TransportadoraExit(s); };
    // Hides the commands for a new record, in line with B_NovoClick, which does nothing.
    B_Novo->setVisible(false);
    Novo1->SetVisible(false);
    MontaCampos();
    MontaDistribuicao();
    criaItens();
    criaImpostos();
    criaOutrosItens();
}

// Hooks into the save itself: OnCommit is the place where work that must go with the saved header
// is added, and it reads members that have to be set before the save starts.
void TF_NotasEntradaDetalhe::FormCreate(QObject *Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    // Acts for operation 0 alone. The audit text is prepared by Grava just before the inherited
    // save and emptied right after it, so a save that kept the number finds it empty and logs
    // nothing.
    OnCommit = [this](int Operacao) {
        // The audit line of a number change goes with the saved header.
        if (Operacao == 0 && !auditoria_.isEmpty())
            GravaLogAuditoria(auditoria_, QStringLiteral("update"), QStringLiteral("F_NotasEntradaDetalhe"));
        // A server routine that goes with this save (GravaNotaCom).
        if (Operacao == 0 && rotinaNaGravacao_)
            rotinaNaGravacao_();
    };
}

// The reference is to the list's own data set, so a field set through it changes the list's record
// as well. A null or closed table raises an Exception here, which spares the callers the test;
// FormClose and VerificaTotalRateioCusto can run without an invoice and therefore test MainTable
// themselves.
DataSet &TF_NotasEntradaDetalhe::nota() const
{
    // The list's current note, handed over by the list that opens the window.
    if (!MainTable || !MainTable->Active())
        throw Exception(QStringLiteral("Abra a nota pela janela de notas de entrada."));
    return *MainTable;
}

// An insert counts as editing too, and a missing table counts as not editing. The exit handlers
// use this to leave an invoice that is only being looked at untouched.
bool TF_NotasEntradaDetalhe::editando() const
{
    return MainTable && (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert);
}

// Leaves an edit or insert already under way alone, so it can be called before any write.
// MainTable must be set, as it is used without a test.
void TF_NotasEntradaDetalhe::editaNota()
{
    if (!editando())
        MainTable->Edit();
}

// True when the list was opened for approving payable titles; the window then only shows the
// invoice. Without a list the answer is false and the window edits as usual.
bool TF_NotasEntradaDetalhe::Visualizador() const { return Lista && Lista->v_AprovacaoTituloPagar; }

// The column bound to DBEdit1 is also the record of which mode the window is in: b_fornecedorClick
// and DBEdit1Exit read it back to choose between customer and supplier. Code and name must
// therefore be switched together, here.
void TF_NotasEntradaDetalhe::vinculaRemetente(bool Cliente)
{
    Label1->SetCaption(Cliente ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor"));
    DBEdit1->DataLink().Bind(MainTable, Cliente ? QStringLiteral("CGC_CLIENTE") : QStringLiteral("CGC_FORNECEDOR"));
    DBText1->DataLink().Bind(MainTable, Cliente ? QStringLiteral("RAZAO_SOCIAL_CLIENTE")
                                                : QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"));
}

// The key can be typed only if the document model is electronic and IMPRIME_NOTA is 0. A model
// that is not found counts as not electronic. For example, ELETRONICO 1 with IMPRIME_NOTA 1 leaves
// the box closed and grey. Both columns can change while the window is open, so this runs again
// after the model or the category changes.
void TF_NotasEntradaDetalhe::ExibeChaveAcesso()
{
    DataSet &n = nota();
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(NotasEntradaSQL::ModeloEletronico));
    q.ParamByName(QStringLiteral("ID_MODELO_DOCUMENTO_EFD")).SetValue(n.FieldByName(QStringLiteral("ID_MODELO_DOCUMENTO_EFD")).Value());
    q.Open();
    const bool eletronico = !q.IsEmpty() && q.FieldByName(QStringLiteral("ELETRONICO")).AsInteger() == 1;
    const bool aberta = eletronico && n.FieldByName(QStringLiteral("IMPRIME_NOTA")).AsInteger() == 0;
    DBEdit_ChaveAcessoNFe->setEnabled(aberta);
    pinta(DBEdit_ChaveAcessoNFe, aberta ? QColor(Qt::white) : CorMenu);
}

// Keeps the two electricity codes in step with the document model. For another model it hides the
// panel and sets the codes to 0; for an electricity model it shows the panel and proposes the
// company's parameters. Either way the record is written only if it is already being edited.
void TF_NotasEntradaDetalhe::ExibeDadosEnergiaEletrica()
{
    DataSet &n = nota();
    const bool energia = ModeloEnergiaEletrica(n.FieldByName(QStringLiteral("CODIGO_MODELO_DOCUMENTO")).AsString());
    pnlNotaEnergiaEletrica->setVisible(energia);
    // The invoice and the parameter query use the same two column names, which lets one list serve
    // both loops.
    const char *const campos[] = {"CODIGO_TIPO_LIGACAO", "CODIGO_GRUPO_TENSAO"};
    if (!energia) {
        // Written only when set: an invoice only looked at stays unchanged.
        if (editando())
            for (const char *c : campos) {
                Field &f = n.FieldByName(QString::fromLatin1(c));
                if (!f.IsNull() && f.AsInteger() != 0)
                    f.SetAsInteger(0);
            }
        return;
    }
    // Opened at the first electricity invoice and then left open, so later calls do not read the
    // lists again.
    for (Query *q : {Q_TipoLigacao, Q_GrupoTensao})
        if (!q->Active())
            q->Open();
    Query p(QStringLiteral("Data_Base"));
    p.SQL.SetText(S(NotasEntradaSQL::ParametroEnergia));
    p.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(n.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    p.Open();
    // Without a parameter row for the company there is nothing to propose, and outside an edit
    // nothing may be written. The panel is already visible by now in both cases.
    if (p.IsEmpty() || !editando())
        return;
    for (const char *c : campos) {
        Field &f = n.FieldByName(QString::fromLatin1(c));
        // Keeps "never filled" apart from a stored 0, so that PadraoEnergia can treat the two
        // differently when it decides whether the parameter replaces the invoice's code.
        const std::optional<int> daNota = f.IsNull() ? std::nullopt : std::optional<int>(f.AsInteger());
        const Field &doParametro = p.FieldByName(QString::fromLatin1(c));
        if (PadraoEnergia(daNota, doParametro.AsInteger()))
            f.SetValue(doParametro.Value()); // the code as the parameter writes it ("02")
    }
}

// Only picks the code. Storing it, and looking up the description and id, is left to pesquisa and
// the exit handler it runs.
void TF_NotasEntradaDetalhe::B_ModeloDocumentoClick(QObject *)
{
    DBEdtModeloDocumento->setFocus();
    pesquisa(DBEdtModeloDocumento, QStringLiteral("CODIGO_MODELO_DOCUMENTO"),
             PesquisaSQL(S(NotasEntradaSQL::PesquisaModelo), 1, true));
}

// Turns the typed model code into its description and id. An empty code is accepted and clears
// both; an unknown one clears both as well but is refused.
void TF_NotasEntradaDetalhe::DBEdtModeloDocumentoExit(QObject *)
{
    if (!editando())
        return;
    DataSet &n = nota();
    const QString codigo = n.FieldByName(QStringLiteral("CODIGO_MODELO_DOCUMENTO")).AsString();
    Field &descricao = n.FieldByName(QStringLiteral("DESCRICAO_MODELO_DOCUMENTO"));
    Field &id = n.FieldByName(QStringLiteral("ID_MODELO_DOCUMENTO_EFD"));
    if (codigo.isEmpty()) {
        descricao.Clear();
        id.Clear();
    } else {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(NotasEntradaSQL::ModeloPorCodigo));
        q.ParamByName(QStringLiteral("CODIGO")).SetAsString(codigo);
        q.Open();
        if (q.IsEmpty()) {
            // Cleared before the message, so the refused code does not keep the description and id
            // of the model chosen before it.
            descricao.Clear();
            id.Clear();
            Dialogs::MessageDlg(S("Modelo do Documento inválido ou não cadastrado!"), MsgDlgType::Warning, mbOK);
            // The box sits on the "Dados" tab, so that tab must come to the front before the box
            // can take the focus.
            PageControl1->SetActivePage(TabSheet1);
            DBEdtModeloDocumento->setFocus();
            // Stops whatever was running the exit as well, and not just this handler, so a caller
            // cannot carry on with an unknown model.
            throw Abort();
        }
        descricao.SetValue(q.FieldByName(QStringLiteral("DESCRICAO")).Value());
        id.SetValue(q.FieldByName(QStringLiteral("ID_MODELO_DOCUMENTO_EFD")).Value());
        // Needs the new code in the record. Going from an electricity model to another one, for
        // instance, hides the panel and sets both of its codes to 0.
        ExibeDadosEnergiaEletrica();
    }
    // Must come after the id is set or cleared, because the lookup inside goes by
    // ID_MODELO_DOCUMENTO_EFD and not by the typed code.
    ExibeChaveAcesso();
}

// Brings the carrier's name in line with its code. There are three cases: an empty code clears the
// name, 0 leaves it alone, and any other code looks it up.
void TF_NotasEntradaDetalhe::DBEdit_TransportadoraExit(QObject *)
{
    if (!editando())
        return;
    DataSet &n = nota();
    const Field &codigo = n.FieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA"));
    // A code 0 keeps the name shown; an empty code clears it.
    if (!codigo.IsNull() && codigo.AsFloat() == 0)
        return;
    // An empty Variant is written for a null code, which saves a lookup that has no key.
    n.FieldByName(QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA"))
        .SetValue(codigo.IsNull() ? Variant()
                                  : RetornaValorCampo(QStringLiteral("KAVRO_VEN.TRANSPORTADORA"), QStringLiteral("RAZAO_SOCIAL"),
                                                      QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), QString(), codigo.Value()));
}

// Sends 1 or 0 to the server. The query is opened for what it does there; its result is not read.
void TF_NotasEntradaDetalhe::SetarNotaSuprimento(bool Suprimento)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(NotasEntradaSQL::NotaSuprimento));
    q.ParamByName(QStringLiteral("P_NOTA_SUPRIMENTO")).SetAsInteger(Suprimento ? 1 : 0);
    q.Open();
}

// Permission has to be granted explicitly: no row, or any value other than 1, means no. FormShow
// uses the answer to open or close the two totals.
bool TF_NotasEntradaDetalhe::usuario_autorizado_alterar_notas() const
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(NotasEntradaSQL::AlteraValorNota));
    q.Open();
    return !q.IsEmpty() && q.FieldByName(QStringLiteral("ALTERAR_VALOR_NOTA")).AsInteger() == 1;
}

// Returns only for an accepted code; otherwise it shows the message and aborts, so whatever
// follows the call can rely on the code. ClassificaNcm settles what it can without the database,
// and only its Consultar answer costs a query.
void TF_NotasEntradaDetalhe::validaNcm(const QString &Ncm)
{
    ConsultaNcm c = ClassificaNcm(Ncm);
    if (c == ConsultaNcm::Consultar) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(NotasEntradaSQL::NcmCadastrado));
        q.ParamByName(QStringLiteral("NCM")).SetAsString(Ncm);
        q.Open();
        c = q.IsEmpty() ? ConsultaNcm::Recusado : ConsultaNcm::Aceito;
    }
    if (c == ConsultaNcm::Aceito)
        return;
    Dialogs::MessageDlg(S(NcmDesconhecido), MsgDlgType::Error, mbOK);
    throw Abort();
}

// Reads the account for the given code and the invoice's company, applies it to the record, and
// opens or closes the cost object box to match.
void TF_NotasEntradaDetalhe::verifica_conta_contabil(const QString &Empenho)
{
    DataSet &n = nota();
    const ContaContabil conta = LeContaContabil(Empenho, n.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    // The record must be in edit before AplicaContaContabil, which receives the data set itself to
    // fill.
    editaNota();
    const bool escolhe = AplicaContaContabil(n, conta);
    // Made read-only and not disabled, so the cost object can still be focused and copied when the
    // account leaves no choice.
    DBEdit47->SetReadOnly(!escolhe);
    pinta(DBEdit47, escolhe ? Branco : CorMenu);
}

// Leads the clerk to the header box a check complains about. The model and the series sit on the
// "Dados" tab, so for these AbaDados should be true unless that tab is already in front; the
// number and the access key are above the tabs and can be reached from any of them.
void TF_NotasEntradaDetalhe::MostraCampo(FocoCabecalho Foco, bool AbaDados)
{
    if (AbaDados)
        PageControl1->SetActivePage(TabSheet1);
    QWidget *caixa = nullptr;
    switch (Foco) {
    case FocoCabecalho::ModeloDocumento: caixa = DBEdtModeloDocumento; break;
    case FocoCabecalho::Numero: caixa = DBEdit4; break;
    case FocoCabecalho::Serie: caixa = DBEdit44; break;
    case FocoCabecalho::ChaveAcesso: caixa = DBEdit_ChaveAcessoNFe; break;
    case FocoCabecalho::Nenhum: break;
    }
    // A closed box, such as the access key of a model that is not electronic, is passed over and
    // the focus stays where it was.
    if (caixa && caixa->isEnabled())
        caixa->setFocus();
}

// --- Showing -----------------------------------------------------------------------------------

void TF_NotasEntradaDetalhe::FormShow(QObject *Sender)
{
    // Comes first because it raises the error for a missing invoice before any control has been
    // changed. What follows is ordered: several later steps override the visibility or state set
    // by earlier ones, so moving one can reopen a box that should stay closed.
    DataSet &n = nota();
    const bool visualizador = Visualizador();
    ExibeChaveAcesso();
    DBEdit48->setEnabled(false);
    pinta(DBEdit48, CorMenu);
    PageControl1->SetActivePage(TabSheet1);
    // Set ahead of the inherited FormShow so that it is already in place when that runs.
    FirstTabField = DBEdit28;
    TF_DetailGrid2::FormShow(Sender);
    // A header is never created here (no key, no insert statement).
    B_Novo->SetEnabled(false);
    Novo1->SetEnabled(false);

    // Reopened at each show because the company may differ from the last invoice's. It has to
    // precede MostraFolders, which reads VERSAO_XML_NFE from it to list the freight modes.
    Q_Parametros->Close();
    Q_Parametros->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(n.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    Q_Parametros->Open();
    // Starts clean for this invoice; FormClose runs the server's tax validation only if the flag
    // has been raised since.
    alterou_tributacao = false;

    // DESC_ORIGEM marks the customer return. It is a separate column from the ORIGEM letter read
    // further down, and the two are tested independently.
    const bool devolucao = n.FieldByName(QStringLiteral("DESC_ORIGEM")).AsString() == QLatin1String("DEVOLUCAO");
    vinculaRemetente(devolucao);
    if (devolucao)
        B_Sair->SetEnabled(true);
    Q_UF->Close();
    Q_UF->Open();

    // Each of these options shows its boxes only when the setting is exactly 1; a setting that
    // does not exist reads as 0 and hides them.
    const bool documento = inteiro(RetornaConfiguracao(QStringLiteral("Documento_Nota_Entrada"))) == 1;
    Label_Documento->setVisible(documento);
    DBEdit25->setVisible(documento);
    const bool complemento = inteiro(RetornaConfiguracao(QStringLiteral("VISUALIZA_NUMERO_COMPLEMENTO"))) == 1;
    Label_Complemento->setVisible(complemento);
    DBEdit30->setVisible(complemento);
    const bool objetoCusto = inteiro(RetornaConfiguracao(QStringLiteral("Utiliza_Objeto_Custo_Entrada"))) == 1;
    // Not final: aplicaAbas, called through MostraFolders below, may still hide this group, but it
    // never shows it.
    pnlEmpenho->parentWidget()->setVisible(objetoCusto);
    ExibeDadosEnergiaEletrica();

    // The number as stored, against which Grava decides whether an audit line is due.
    if (n.State() == DataSetState::Edit)
        numero_antigo = n.FieldByName(QStringLiteral("NOTA_ENTRADA")).AsLargeInt();
    const QString origem = n.FieldByName(QStringLiteral("ORIGEM")).AsString();
    // Origin "R" closes the whole values group. Closing the parent is enough: Qt keeps a child
    // disabled while its parent is, so opening the totals further down does not reopen them for
    // this origin.
    if (!visualizador)
        Panel3->parentWidget()->setEnabled(origem != QLatin1String("R"));

    MostraFolders();
    // The flag goes out as 1 unless the invoice is a customer return or its origin is "F" or "E".
    // For example, origin "M" that is not a return sends 1, and origin "F" sends 0.
    SetarNotaSuprimento(!devolucao && origem != QLatin1String("F") && origem != QLatin1String("E"));
    abreItens();
    AbreOutrosItens();
    AbreTributacao();
    AbreOutrosImpostos();
    // Other taxes are added and deleted outside the viewer, never on a customer return.
    for (SpeedButton *b : {b_adiciona_outros_impostos, b_del_tributacao})
        b->SetEnabled(!visualizador && !devolucao);
    for (MenuItem *m : {Adiciona5, Exclui5})
        m->SetEnabled(!visualizador && !devolucao);

    // Decides by origin who may change the totals and the rural property. "F" and "E" open the
    // property but leave the totals to authorised users. "D" depends on SITUACAO_NFE. Other
    // origins open the totals to everyone and close the property, except on a customer return,
    // where neither is touched.
    if (!visualizador) {
        // The two totals go together, and the colour always follows the state so that a closed box
        // looks closed.
        const auto valores = [this](bool aberto) {
            for (DBEdit *e : {DBEdit37, DBEdit42}) {
                e->setEnabled(aberto);
                pinta(e, aberto ? Branco : CorMenu);
            }
        };
        const auto propriedade = [this](bool aberta) {
            DBEdit32->setEnabled(aberta);
            SpeedButton5->SetEnabled(aberta);
            if (aberta)
                pinta(DBEdit32, Branco);
        };
        if (origem == QLatin1String("F") || origem == QLatin1String("E")) {
            propriedade(true);
            valores(usuario_autorizado_alterar_notas());
        } else if (origem == QLatin1String("D")) {
            if (n.FieldByName(QStringLiteral("SITUACAO_NFE")).AsString() != QLatin1String("A")) {
                // Opens the whole group first, so that the permission test two steps later has the
                // last word on the two totals. In the opposite order a user without permission
                // would get them back open.
                HabilitaControles(Panel3, true);
                propriedade(false);
                GroupBox2->parentWidget()->setVisible(false);
                valores(usuario_autorizado_alterar_notas());
            } else {
                HabilitaControles(Panel3, false);
            }
        } else if (!devolucao) {
            propriedade(false);
            valores(true);
        }
    }
    // Called after the tabs are set; the category decides here whether the destination state is
    // offered at all.
    Valida_UF_Destino();

    plano_contas_unificado = inteiro(RetornaConfiguracao(QStringLiteral("plano_contas_unificado")));
    // MostraFolders may have put the invoice in edit in the meantime, so this can apply to one
    // that was not being edited when the window opened.
    if (n.State() == DataSetState::Edit && plano_contas_unificado == 1)
        verifica_conta_contabil(n.FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString());
    Label52->SetCaption(plano_contas_unificado == 1 ? S("Conta Contábil") : QStringLiteral("Empenho"));
    HabilitaDesabilitaTributacao();
    v_AlterouQuery = false;
    v_ConfirmaAlteracao = false;
    // Has to stay below the loops that open the buttons for other taxes, because it closes the
    // adding one again whenever TabSheet4 is offered.
    if (PageControl1->isTabVisible(PageControl1->indexOf(TabSheet4))) {
        b_adiciona_outros_impostos->SetEnabled(false);
        b_modifica_outros_impostos->SetEnabled(false);
        Modifica5->SetEnabled(false);
    }
    // The distribution tab needs both origin "M" and a configured start date for the cost system.
    // Its visibility is also the condition that PageControl1Change and VerificaTotalRateioCusto
    // test later, so nothing else has to repeat the rule.
    const bool financeiro =
        origem == QLatin1String("M") && !RetornaConfiguracao(QStringLiteral("Data_Sistema_Custo_NE")).isNull();
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet9), financeiro);
    if (financeiro)
        AbreDistribuicao();
    AbreVencimentos();
    // Both start from the stored discount, so they are equal until one of them is changed.
    new_descontos = old_descontos = n.FieldByName(QStringLiteral("DESCONTOS")).AsFloat();

    Query *config = Lista ? Lista->Q_ConfigKavro : nullptr;
    // A missing list, a closed query or an empty one all count as a country without IVA, which
    // leaves the usual tax captions in place.
    const bool iva = config && config->Active() && !config->IsEmpty() &&
                     config->FieldByName(QStringLiteral("CODIGO_PAIS_EMPRESA")).AsInteger() == PaisIVA;
    PnlControleTimbrado->parentWidget()->setVisible(iva);
    if (auto *grupo = qobject_cast<QGroupBox *>(GrIcmsIpi->parentWidget()))
        grupo->setTitle(iva ? QStringLiteral("IVA") : QStringLiteral("ICMS/IPI/PIS/COFINS/ISS"));
    // With IVA the tax lines cannot be modified from here, whoever the user is. This is the last
    // step of the show and overrides what was set for the two controls before.
    b_update_tributacao->SetEnabled(!iva && !visualizador);
    Modificar1->SetEnabled(!iva && !visualizador);
}

// Turns the decision into visible tabs, groups and rows. "Dados" and "Financeiro" are missing from
// the table on purpose of nobody's call here: the first is left as it is, and FormShow decides the
// second.
void TF_NotasEntradaDetalhe::aplicaAbas(const AbasNota &a)
{
    Abas = a;
    // TabSheet5 and TabSheet6 are listed with a fixed false, so they stay hidden whatever the
    // category says.
    const std::pair<TabSheet *, bool> abas[] = {{TabSheet2, a.TabSheet2}, {TabSheet3, a.TabSheet3},
                                                {TabSheet4, a.TabSheet4}, {TabSheet7, a.TabSheet7},
                                                {TabSheet8, a.TabSheet8}, {TabSheet10, a.TabSheet10},
                                                {TabSheet5, false},       {TabSheet6, false}};
    for (const auto &[aba, visivel] : abas)
        PageControl1->setTabVisible(PageControl1->indexOf(aba), visivel);
    GroupBox2->parentWidget()->setVisible(a.GroupBox2);
    PnlComplemento->setVisible(a.PnlComplemento);
    PnlTransportadora->setVisible(a.PnlTransportadora);
    // These rows lie inside the panels handled above, so a true here shows a row only if its panel
    // and group are visible too.
    LinhaTransportadora->setVisible(a.Transportadora);
    LinhaModalidadeTransporte->setVisible(a.ModalidadeTransporte);
    LinhaOrdemCompraGado->setVisible(a.OrdemCompraGado);
    GrIcmsIpi->parentWidget()->setVisible(a.GrIcmsIpi);
    // 253 pixels hold the tall form of the group; 0 removes the minimum again when the category
    // changes to one that needs less.
    GrIcmsIpi->parentWidget()->setMinimumHeight(a.GrIcmsIpiAlto ? 253 : 0);
    GrOutrosImpostos->parentWidget()->setVisible(a.GrOutrosImpostos);
    // Only ever hides. When the flag is false, the group keeps the visibility FormShow gave it
    // from the configuration.
    if (a.PnlEmpenhoOculto)
        pnlEmpenho->parentWidget()->setVisible(false);
    // Skipped for the viewer, whose boxes must not be reopened by a category that allows editing
    // the transport.
    if (a.PnlTransportadora && !Visualizador())
        HabilitaControles(PnlTransportadora, a.TransporteEditavel);
}

void TF_NotasEntradaDetalhe::MostraFolders()
{
    // Collects the origin, the configuration and the category's flags, lets DecideAbas choose the
    // tabs, and then brings the record in line with that choice. It runs at each show and again
    // when the category box is left, so every write below has to be harmless when repeated.
    DataSet &n = nota();
    const Variant categoria = n.FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).Value();
    // Read only during an edit, for the category's name and the two values kept in members. The
    // tabs do not depend on it: they come from the second query, which runs for the viewer as
    // well.
    if (editando()) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(NotasEntradaSQL::CategoriaPermitida));
        q.ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).SetValue(categoria);
        q.Open();
        nome_categoria = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("DESCRICAO")).AsString();
        if (!q.IsEmpty()) {
            vnotaTransferenciaICMS = q.FieldByName(QStringLiteral("NOTA_TRANSFERENCIA_ICMS")).AsFloat();
            V_PossuiRegimeEspecial = q.FieldByName(QStringLiteral("POSSUI_REGIME_ESPECIAL")).AsFloat();
        }
    }
    Query f(QStringLiteral("Data_Base"));
    f.SQL.SetText(S(NotasEntradaSQL::CategoriaFlags));
    f.ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).SetValue(categoria);
    f.Open();

    ContextoAbas c;
    const QString origem = n.FieldByName(QStringLiteral("ORIGEM")).AsString();
    // An empty origin becomes a null character, because taking the first character of an empty
    // string is not allowed.
    c.Origem = origem.isEmpty() ? QChar() : origem.at(0);
    c.DevolucaoCliente = n.FieldByName(QStringLiteral("DESC_ORIGEM")).AsString() == QLatin1String("DEVOLUCAO");
    c.Automatica = n.FieldByName(QStringLiteral("AUTOMATICA")).AsInteger() != 0;
    c.UtilizaObjetoCustoEntrada = inteiro(RetornaConfiguracao(QStringLiteral("Utiliza_Objeto_Custo_Entrada"))) == 1;
    // With no row the category stays unset, which tells DecideAbas that none was found, as opposed
    // to one whose flags are all 0.
    if (!f.IsEmpty()) {
        const auto flag = [&f](const char *nome) { return inteiro(f.FieldByName(QString::fromLatin1(nome)).Value()); };
        // Filled by position: the order must match the fields of FlagsCategoria exactly. As all of
        // them are whole numbers, swapping two would still compile and silently show the wrong
        // tabs.
        c.Categoria = FlagsCategoria{flag("SERVICOS"),         flag("FRETE"),      flag("ESTOQUE"),
                                     flag("LIVRO_FISCAL"),     flag("CONTA_DEBITO"), flag("OBJETO_CUSTO_ITEM_NOTA_ENTRADA"),
                                     flag("DEVOLUCAO"),        flag("IMPRIME_NOTA_DEVOLUCAO"), flag("REGISTRO_88_GRF"),
                                     flag("IMPORTACAO"),       flag("NOTA_COMPLEMENTO")};
    }
    const AbasNota a = DecideAbas(c);
    aplicaAbas(a);
    // Ends here when the tabs do not come from the category. The code below reads c.Categoria
    // without a test, so DecideAbas may set AbasDaCategoria only if a category was given.
    if (!a.AbasDaCategoria)
        return;
    const bool visualizador = Visualizador();
    if (editando()) {
        Field &imprime = n.FieldByName(QStringLiteral("IMPRIME_NOTA"));
        // Writes only on a difference, so that showing an invoice does not rewrite an equal value.
        // The null test covers a flag of 0: an empty column then becomes a stored 0.
        if (imprime.AsInteger() != c.Categoria->ImprimeNotaDevolucao || imprime.IsNull())
            imprime.SetAsInteger(c.Categoria->ImprimeNotaDevolucao);
        // A category without transport empties what an earlier one may have left. The boxes are
        // hidden by now, so the clerk could not clear these columns by hand.
        if (a.LimpaTransporte)
            for (const char *campo : {"CODIGO_MODALIDADE_TRANSPORTE", "SEQUENCIAL_TRANSPORTADORA", "PLACA_VEICULO",
                                      "UF_PLACA", "DESCRICAO_MODALIDADE_TRANSP", "RAZAO_SOCIAL_TRANSPORTADORA",
                                      "PESO_LIQUIDO", "PESO_BRUTO"}) {
                Field &fld = n.FieldByName(QString::fromLatin1(campo));
                if (!fld.IsNull())
                    fld.Clear();
            }
    }
    abreModalidadeFrete();
    vinculaRemetente(a.Cliente);
    // Outside the viewer the invoice goes into edit merely by being shown with such a category.
    // The CGC of the other party is then emptied, so the record names either a supplier or a
    // customer and not both.
    if (!visualizador) {
        editaNota();
        Field &outro = n.FieldByName(a.Cliente ? QStringLiteral("CGC_FORNECEDOR") : QStringLiteral("CGC_CLIENTE"));
        if (!outro.IsNull())
            outro.Clear();
    }
}

// Lists the freight modes that fit the company's XML version. Without a parameter row it assumes
// "3.10". The version only decides the TODAS parameter, 1 or 0, so the query must be closed and
// opened again for a change to show.
void TF_NotasEntradaDetalhe::abreModalidadeFrete()
{
    const QString versao = Q_Parametros->Active() && !Q_Parametros->IsEmpty()
                               ? Q_Parametros->FieldByName(QStringLiteral("VERSAO_XML_NFE")).AsString()
                               : QStringLiteral("3.10");
    Q_ModalidadeFrete->Close();
    Q_ModalidadeFrete->ParamByName(QStringLiteral("TODAS")).SetAsInteger(TodasModalidadesFrete(versao) ? 1 : 0);
    Q_ModalidadeFrete->Open();
}

// Offers the destination state for freight categories alone. For others it hides the row and
// empties the column, except in the viewer.
void TF_NotasEntradaDetalhe::Valida_UF_Destino()
{
    // Reset before the lookup, so a category that is not found does not keep the value of the one
    // before it.
    vRealizaApontamentoRetornoNotaRemessa = 0;
    Query f(QStringLiteral("Data_Base"));
    f.SQL.SetText(S(NotasEntradaSQL::CategoriaFlags));
    f.ParamByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"))
        .SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).Value());
    f.Open();
    if (f.IsEmpty())
        return;
    vRealizaApontamentoRetornoNotaRemessa = f.FieldByName(QStringLiteral("REALIZAR_APONTAMENTO_RET_REM")).AsInteger();
    const bool frete = inteiro(f.FieldByName(QStringLiteral("FRETE")).Value()) == 1;
    LinhaUFDestino->setVisible(frete);
    Q_UF_Destino->Close();
    if (frete) {
        Q_UF_Destino->Open();
        return;
    }
    Field &destino = nota().FieldByName(QStringLiteral("UF_DESTINO"));
    // The null test comes first, so an invoice with nothing to clear is not put in edit for no
    // reason.
    if (!Visualizador() && !destino.IsNull()) {
        editaNota();
        destino.Clear();
    }
}

void TF_NotasEntradaDetalhe::PageControl1Change(QObject *)
{
    // Runs on every change of tab, before the data of the new tab is refreshed.
    HabilitaDesabilitaTributacao();
    // The distribution and its totals as stored now (an item's split or
    // another window may have changed them), while its tab is offered.
    if (PageControl1->isTabVisible(PageControl1->indexOf(TabSheet9)))
        AbreDistribuicao();
    // Reads the taxes again each time the tab is entered, as work on the other tabs may have
    // changed them.
    if (PageControl1->currentWidget() == TabSheet3)
        AbreTributacao();
    if (PageControl1->currentWidget() == TabSheet2)
        TabSheet2Show();
}

// --- Look-ups and exits ------------------------------------------------------------------------

void TF_NotasEntradaDetalhe::pesquisa(DBEdit *Campo, const QString &Coluna, const Variant &Escolhido)
{
    // The common end of the searches. A null means nothing was picked, and the record is then left
    // alone, not even put in edit.
    if (Escolhido.isNull())
        return;
    editaNota();
    nota().FieldByName(Coluna).SetValue(Escolhido);
    // Run by hand because the focus is still in the box, so its exit has not happened. After
    // picking a company, for example, CODIGO_EMPRESA is set above and DBEdit5Exit then fills in
    // its name.
    if (Campo->OnExit)
        Campo->OnExit(Campo);
}

void TF_NotasEntradaDetalhe::b_fornecedorClick(QObject *)
{
    DBEdit1->setFocus();
    // The bound column tells which party the window currently asks for, and so which search to
    // open. vinculaRemetente sets it.
    const bool fornecedor = DBEdit1->DataField().compare(QLatin1String("CGC_FORNECEDOR"), Qt::CaseInsensitive) == 0;
    const Variant v = TF_PesquisaGlobal5->Open(S(fornecedor ? NotasEntradaSQL::PesquisaFornecedor : NotasEntradaSQL::PesquisaCliente),
                                               3, 1, 1, pgWordSearch, QString());
    pesquisa(DBEdit1, DBEdit1->DataField(), v);
}

void TF_NotasEntradaDetalhe::b_empresaClick(QObject *)
{
    DBEdit5->setFocus();
    pesquisa(DBEdit5, QStringLiteral("CODIGO_EMPRESA"), PesquisaSQL(S(NotasEntradaSQL::PesquisaEmpresa), 1, false));
}

// A category picked here changes more than one column: through pesquisa it reaches DBEdit28Exit,
// which decides the tabs anew.
void TF_NotasEntradaDetalhe::b_categoriaClick(QObject *)
{
    DBEdit28->setFocus();
    pesquisa(DBEdit28, QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"),
             PesquisaSQL(S(NotasEntradaSQL::PesquisaCategoria), 2, false));
}

// Finds the customer or supplier by the typed CGC and fills the columns that describe it. The pair
// CODIGO_CLIENTE_FORNECEDOR and NOME_CLIENTE_FORNECEDOR holds whichever party applies. For a
// supplier with code 15, CODIGO_FORNECEDOR and CODIGO_CLIENTE_FORNECEDOR both become 15 and
// CODIGO_CLIENTE becomes null.
void TF_NotasEntradaDetalhe::DBEdit1Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &n = nota();
    const auto limpa = [&n](std::initializer_list<const char *> campos) {
        for (const char *c : campos)
            n.FieldByName(QString::fromLatin1(c)).Clear();
    };
    const bool cliente = DBEdit1->DataField().compare(QLatin1String("CGC_CLIENTE"), Qt::CaseInsensitive) == 0;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(cliente ? NotasEntradaSQL::ClientePorCGC : NotasEntradaSQL::FornecedorPorCGC));
    q.ParamByName(QStringLiteral("cgc")).SetAsString(n.FieldByName(DBEdit1->DataField()).AsString());
    q.Open();
    if (cliente) {
        // The other party's columns are cleared before the result is looked at, so they go even
        // when the CGC is unknown.
        limpa({"CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR", "CODIGO_CLIENTE_FORNECEDOR"});
        // An unknown CGC gives no message: the typed value stays in its column, and the empty name
        // beside it is what the clerk sees.
        if (q.IsEmpty()) {
            limpa({"CODIGO_CLIENTE", "CODIGO_CLIENTE_FORNECEDOR", "RAZAO_SOCIAL_CLIENTE", "NOME_CLIENTE_FORNECEDOR"});
            return;
        }
        for (const char *c : {"CODIGO_CLIENTE", "CODIGO_CLIENTE_FORNECEDOR"})
            n.FieldByName(QString::fromLatin1(c)).SetValue(q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value());
        for (const char *c : {"RAZAO_SOCIAL_CLIENTE", "NOME_CLIENTE_FORNECEDOR"})
            n.FieldByName(QString::fromLatin1(c)).SetValue(q.FieldByName(QStringLiteral("RAZAO_SOCIAL")).Value());
        return;
    }
    limpa({"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "CODIGO_CLIENTE_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR"});
    if (q.IsEmpty()) {
        limpa({"CODIGO_FORNECEDOR", "CODIGO_CLIENTE_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR"});
        return;
    }
    for (const char *c : {"CODIGO_FORNECEDOR", "CODIGO_CLIENTE_FORNECEDOR"})
        n.FieldByName(QString::fromLatin1(c)).SetValue(q.FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    for (const char *c : {"RAZAO_SOCIAL_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR"})
        n.FieldByName(QString::fromLatin1(c)).SetValue(q.FieldByName(QStringLiteral("RAZAO_SOCIAL")).Value());
    n.FieldByName(QStringLiteral("ID_ENTIDADE")).SetValue(q.FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
}

// Stores the company's name along with its code, so the two stay in step in the record.
void TF_NotasEntradaDetalhe::DBEdit5Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &n = nota();
    n.FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.Empresa"), QStringLiteral("Razao_Social"),
                                    QStringLiteral("Codigo_Empresa"), QString(),
                                    n.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value()));
}

// Unlike the other exits this one starts the edit itself, because MostraFolders reads the
// category's name and writes its flags only during an edit. ExibeChaveAcesso comes last since it
// depends on IMPRIME_NOTA, which MostraFolders may just have changed.
void TF_NotasEntradaDetalhe::DBEdit28Exit(QObject *)
{
    if (!Visualizador())
        editaNota();
    MostraFolders();
    Valida_UF_Destino();
    ExibeChaveAcesso();
}

// --- Saving and closing ------------------------------------------------------------------------

void TF_NotasEntradaDetalhe::B_GravaClick(QObject *Sender)
{
    // Ensures there is an edit to save, even if nothing has been typed yet.
    editaNota();
    // Moves the focus before saving, so the box being typed in is left, and its exit handler has
    // run, when the inherited save starts.
    DBEdit1->setFocus();
    TF_DetailGrid2::B_GravaClick(Sender);
}

// Wraps the inherited save with the audit of the invoice number. For a change from 100 to 105 the
// text is prepared first, OnCommit stores it, and numero_antigo becomes 105 only after success. If
// the save fails it stays 100, so the next attempt prepares the line again.
void TF_NotasEntradaDetalhe::Grava()
{
    // Whichever save stores a new number (the window's, the close question's,
    // the one before a distribution line) writes its audit line with it.
    DataSet &n = nota();
    auditoria_.clear();
    const qint64 novo = n.FieldByName(QStringLiteral("NOTA_ENTRADA")).AsLargeInt();
    if (novo != numero_antigo) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(NotasEntradaSQL::Usuario));
        q.Open();
        Usuario = q.Fields(0).AsString();
        // TextoAuditoriaNumero may give no text; the empty string that replaces it makes OnCommit
        // skip the log.
        Log_Kavro = TextoAuditoriaNumero(numero_antigo, novo, Usuario, RetornaDataHoraServidor().toQDate()).value_or(QString());
        auditoria_ = Log_Kavro;
    }
    try {
        TF_DetailGrid2::Grava();
    } catch (const EDBEngineError &e) {
        // Emptied first, because the refusal below may leave by an exception of its own and a
        // later commit must not find this text.
        auditoria_.clear();
        // Another clerk stored the same document after this save's check: the
        // clerk reads the check's message, naming the invoice that holds it.
        if (e.constraintName() == QLatin1String("nota_entrada_documento") && F_NotasEntrada)
            F_NotasEntrada->RecusaDocumentoRepetido(n);
        // Passes on the same exception with its type intact, for other database errors and in case
        // the refusal returns.
        throw;
    } catch (...) {
        auditoria_.clear();
        throw;
    }
    auditoria_.clear();
    // Reached only after a successful save; a second save with the same number then counts as
    // unchanged.
    numero_antigo = novo;
}

void TF_NotasEntradaDetalhe::B_NovoClick(QObject *)
{
    // A header has no key of its own nor an insert statement here: the
    // command does nothing (invoices come from the purchase process).
}

void TF_NotasEntradaDetalhe::FormClose(QObject *Sender, CloseAction &Action)
{
    // While the financial approval is open, the closing steps of the detail grid are skipped and
    // only those of the general form run.
    if (!AprovacaoFinanceiraAberta()) {
        // An invoice in situation "D" is put in edit first, so the inherited close meets it as one
        // still being edited.
        if (MainTable && MainTable->Active() && !MainTable->IsEmpty() &&
            MainTable->FieldByName(QStringLiteral("SITUACAO")).AsString() == QLatin1String("D"))
            editaNota();
        TF_DetailGrid2::FormClose(Sender, Action);
        // The close was refused, so the window stays open and the checks below wait for the next
        // attempt.
        if (Action == CloseAction::None)
            return;
    } else {
        TF_Global_Form::FormClose(Sender, Action);
    }
    // Lets the server validate the invoice's taxes, only if they were changed during this showing.
    // The query is opened for its effect; no result is read.
    if (alterou_tributacao && MainTable) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(NotasEntradaSQL::ValidarNotaImposto));
        q.ParamByName(QStringLiteral("SEQUENCIAL_NOTA"))
            .SetValue(MainTable->FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
        q.Open();
    }
    // Runs last because it can still turn an accepted close into a refused one.
    VerificaTotalRateioCusto(Action);
}

// Holds the window open while the distributed cost differs from the invoice's total. It does not
// apply to the viewer, without an invoice, or when the "Financeiro" tab is not offered, since the
// clerk would then have nowhere to correct it.
void TF_NotasEntradaDetalhe::VerificaTotalRateioCusto(CloseAction &Action)
{
    if (Visualizador() || !MainTable || !MainTable->Active() || MainTable->IsEmpty() ||
        !PageControl1->isTabVisible(PageControl1->indexOf(TabSheet9)))
        return;
    DataSet &n = nota();
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(NotasEntradaSQL::TotalCusto));
    q.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).SetValue(n.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
    q.Open();
    // The amount comes from the database and not from the screen. No row counts as 0 distributed.
    const double distribuido = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("VALOR_DISTRIBUIDO")).AsFloat();
    const std::optional<QString> divergencia = DivergenciaRateio(distribuido, n.FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat());
    if (!divergencia)
        return;
    Dialogs::MessageDlg(*divergencia, MsgDlgType::Error, mbOK);
    // Takes the clerk to the tab where the difference can be corrected, with the invoice already
    // in edit, and then cancels the close.
    PageControl1->SetActivePage(TabSheet9);
    editaNota();
    Action = CloseAction::None;
}
