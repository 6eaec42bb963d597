/*
 * Manages the electronic fiscal documents of one window: an entry such as gerenciarNFe,
 * gerenciarOrdemCompra or gerenciarRomaneio shows its tab, opens that tab's query, reads the
 * company's parameters and runs the window modally. Button clicks go through facades to the
 * operation that the active document kind holds in the table of TiposDocumentoEdoc. The batch to
 * work on is built from the ticked rows through in-clause lists that selecionarNFe clears, fills
 * and then reads with Q_NFeSelecionada. Ticks live in cached rows and vanish when a query reopens,
 * so remarcarEm sets them again. When the gateway's mode cannot be read, FSemControle blocks
 * sending, resolving and cancelling.
 */
#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/gateway/ServicosEdoc.h"

#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/manager/CartaFrete.h"
#include "fiscaldocs/manager/U_eDocDocumentosSQL.h"
#include "fiscaldocs/manager/U_eDocNFSeSQL.h"
#include "fiscaldocs/manager/U_eDocSQL.h"
#include "fiscaldocs/manager/U_eDocAcoesSQL.h"
#include "fiscaldocs/manager/ModoEmissao.h"
#include "fiscaldocs/manager/RelatorioAbastecimentoViagem.h"
#include "fiscaldocs/windows/U_Inutilizacao_eDoc.h"
#include "fiscaldocs/windows/U_eDocSetaChaveNFSe.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "integrations/LogProgressoEDoc.h"
#include "platform/db/MarcaLinhas.h"
#include "platform/db/Query.h"
#include "platform/matrix/MatrixPrinter.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"

#include <QCursor>
#include <algorithm>
#include <utility>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace U_eDoc {

namespace {

// The caller's name in vIdentificador that lets a received note be loaded into Q_NotasDestinadas.
// With another name the imported view stays off.
const QString NotaEntradaNovo = QStringLiteral("Ex_F_Nota_Entrada_Novo");
const QString NadaAGerenciar = QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado");
// The most rows the clerk can choose to have ticked at once on the shipping list; with up to 50
// rows selecionarGrid asks nothing.
constexpr int LimiteSelecaoRomaneio = 50;

// One label per column of a document's dataset, captioned, on its tab.
void rotulosDoDocumento(Panel *aba, const QString &prefixo, const QList<QPair<QString, QString>> &campos,
                        QMap<QString, Label *> &rotulos)
{
    // The label is filed under the column's name, and preencheRotulos later looks up the field by
    // that same key. A key without a matching column leaves its label blank.
    for (const auto &[campo, titulo] : campos) {
        auto *l = new Label(aba, prefixo + campo, QString());
        aba->AddRow(titulo, l);
        rotulos[campo] = l;
    }
}

// The order has ICMS collection guides and its company's livestock purchase
// parameters ask for them.
bool existeGuiaRecolhimento(const Variant &ordem)
{
    // A null order is answered without a query. The statement's own value does not matter, just
    // whether it returns one that is not null.
    return !ordem.isNull() && !ValorSQL(SqlGuiaRecolhimentoDaOrdem, {{"id_ordem_compra_gado", ordem}}).isNull();
}

// Creates the query closed; whoever uses it sets the parameters and opens it. Pass marcavel for a
// query whose rows take ticks or receive values in memory, since those edits need the cache.
Query *novaConsulta(QObject *dono, const char *sql, bool marcavel = false)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->SQL->SetText(QString::fromUtf8(sql));
    // Ticks are edits of the cached rows; nothing is ever written back.
    q->SetCachedUpdates(marcavel);
    return q;
}

SpeedButton *botao(QWidget *pai, QLayout *linha, const QString &nome, const QString &texto, const QString &dica = {})
{
    auto *b = new SpeedButton(pai, nome, texto, dica);
    linha->addWidget(b);
    return b;
}

// A bar above the tabs takes the height of its controls and no more: the
// room goes to the grids.
QHBoxLayout *barra(QWidget *painel)
{
    auto *linha = new QHBoxLayout(painel);
    linha->setContentsMargins(2, 1, 2, 1);
    painel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return linha;
}

// A panel laid out by its rows (Panel::AddRow), without a border of its own.
void semMargens(QWidget *painel)
{
    if (QLayout *l = painel->layout())
        l->setContentsMargins(0, 0, 0, 0);
}

// Reads the rows again with the parameters already set. Cached edits, the ticks among them, do not
// survive this, so a caller that needs them must put them back.
void reabre(Query &q)
{
    q.Close();
    q.Open();
}

// Reads flags that may arrive as text or null. A null, an empty text or one that is no whole
// number gives 0: " 1 " reads as 1, but "1.00" reads as 0.
int comoInteiro(const Field &f)
{
    return f.IsNull() ? 0 : f.AsString().trimmed().toInt();
}

// The number-disabling window of NF-e (0) or NFS-e (1), owned by the manager.
void abreInutilizacao(TF_eDoc &gerenciador, int tipo)
{
    // The window is held in a global that must be set before the type is chosen and shown. The
    // guard frees the window and clears the global even when ShowModal throws, so no dangling
    // pointer remains.
    F_Inutilizacao_eDoc = Form::CreateForm<U_Inutilizacao_eDoc::TF_Inutilizacao_eDoc>(&gerenciador);
    U_Inutilizacao_eDoc::TF_Inutilizacao_eDoc::setarTipoInutilizacao(tipo);
    const auto libera = qScopeGuard([] {
        F_Inutilizacao_eDoc->Free();
        F_Inutilizacao_eDoc = nullptr;
    });
    F_Inutilizacao_eDoc->ShowModal();
}

// Space on a note of a manager's grid ticks or clears that note, whichever
// cell of the row is current: the grid selects whole rows, so the clerk sees
// the note, not a cell.
class EspacoMarcaNota : public QObject
{
public:
    // Child of the grid, so it goes away with it. The filter is installed on the inner view
    // because that is the widget that receives the keys.
    explicit EspacoMarcaNota(DBGrid *grade) : QObject(grade), grade_(grade) { grade->View()->installEventFilter(this); }

protected:
    // Returning false lets the view handle the event as usual; that covers other keys, Space with
    // a modifier, a grid without a current row and one without a tick column.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() != Qt::Key_Space || tecla->modifiers() != Qt::NoModifier)
            return false;
        QTableView *v = grade_->View();
        const QModelIndex atual = v->currentIndex();
        const int coluna = colunaDaMarca();
        if (!atual.isValid() || coluna < 0)
            return false;
        // The row comes from the current cell and the column from the tick field, so the note is
        // ticked whichever cell has the focus. The change goes through the model, the same way a
        // click on the box would.
        const QModelIndex marca = v->model()->index(atual.row(), coluna);
        const bool marcada = marca.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        v->model()->setData(marca, marcada ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        // The key is consumed here; passed on, the view could treat Space as its own command on
        // the current row.
        return true;
    }

private:
    // Looks the column up by field name at each key press, so a changed column order does no harm.
    // Gives -1 when the grid shows no "sel" column.
    int colunaDaMarca() const
    {
        for (int c = 0; c < grade_->View()->model()->columnCount(); ++c)
            if (const DBGridColumn *coluna = grade_->Model()->ColumnAt(c); coluna && coluna->FieldName == QStringLiteral("sel"))
                return c;
        return -1;
    }

    DBGrid *grade_;
};

} // namespace

// Abort stands for an operation stopped on purpose, usually after the clerk has had a message, so
// it leaves no text for the log. Other exceptions give their message.
QString mensagemParaLog(const std::exception &e)
{
    return dynamic_cast<const Abort *>(&e) ? QString() : QString::fromUtf8(e.what());
}

// Builds a note grid on an existing query and adds it to the tab. The query may still be closed,
// as in the constructor. Columns missing from the list are skipped by the formatting steps, so
// kinds with different columns can share it.
DBGrid *gradeDeNotas(Panel *aba, const QString &nome, Query *notas, const QList<QPair<QString, QString>> &colunas)
{
    auto *grade = new DBGrid(aba, nome, notas);
    // Only the tick column takes input: a click on a note's box or Space
    // ticks or clears that one note.
    grade->SetReadOnly(false);
    for (const auto &[campo, titulo] : colunas) {
        DBGridColumn *c = grade->AddColumn(campo, titulo);
        // The grid as a whole was opened for input above, so the other columns have to be locked
        // one by one; otherwise the clerk could type over note data in the cache.
        c->ReadOnly = campo != QStringLiteral("sel");
        c->CheckBox = campo == QStringLiteral("sel");
    }
    new EspacoMarcaNota(grade);
    if (DBGridColumn *valor = grade->ColumnByField(QStringLiteral("valor_total")))
        valor->DisplayFormat = QStringLiteral("#,0.00");
    // The texts the server composes have no size of their own: the whole
    // situation word ("Autorizada", "Em Digitação"), the recipient's or
    // issuer's name and the MDF-e's issuer type.
    const struct {
        const char *campo;
        int letras;
    } larguras[] = {{"descricao_situacao", 16}, {"situacao_nota", 16}, {"modo", 14},
                    {"razao_social", 32}, {"nome_dest", 32}, {"destinatario_razao_social", 32},
                    {"nome", 32}, {"emitente_razao_social", 32}, {"descricao_tipo_emitente", 40}};
    for (const auto &l : larguras)
        if (DBGridColumn *c = grade->ColumnByField(QString::fromLatin1(l.campo)))
            c->Width = l.letras * grade->fontMetrics().averageCharWidth() + 8;
    aba->AddRow(grade);
    aba->layout()->setContentsMargins(2, 2, 2, 2);
    return grade;
}

// The table of document kinds. Order matters, because tipoAtivo takes the first entry whose
// abaAtiva answers true. An operation left empty means the kind does not have it: its button hides
// and its facade does nothing.
std::vector<TipoDocumentoEdoc> &TiposDocumentoEdoc()
{
    // Built once, at the first call, and shared from then on. Callers get a reference, so a change
    // to an entry is seen by everyone, and addresses of entries can be compared as long as the
    // vector is not resized.
    static std::vector<TipoDocumentoEdoc> tipos = [] {
        std::vector<TipoDocumentoEdoc> t(4);
        t[0].nome = QStringLiteral("MDFe");
        t[0].abaAtiva = [](const TF_eDoc &j) { return j.abaMDFeAtiva(); };
        t[0].pastaModo = QStringLiteral("mdfe");
        // Fills in the MDF-e operations. The inutilizar assigned after this call replaces whatever
        // the call may have put there.
        TF_eDoc::preencherTipoMDFe(t[0]);
        t[0].inutilizar = [](TF_eDoc &) {
            Dialogs::MessageDlg(QStringLiteral("Falta Desenvolver!"), MsgDlgType::Warning, mbOK);
        };
        t[1].nome = QStringLiteral("CTe");
        t[1].abaAtiva = [](const TF_eDoc &j) { return j.abaCTeAtiva(); };
        // Called before the CT-e assignments below, so cancelar, imprimir and visualizar end up as
        // written here.
        TF_eDoc::preencherTipoCTe(t[1]);
        t[1].cancelar = [](TF_eDoc &j) { j.cancelarCTeFacade(); };
        t[1].imprimir = [](TF_eDoc &j) { j.imprimirCTe(); };
        t[1].visualizar = [](TF_eDoc &j) { j.previewCTe(); };
        t[2].nome = QStringLiteral("NFSe");
        t[2].abaAtiva = [](const TF_eDoc &j) { return j.abaNFSeAtiva(); };
        t[2].pastaModo = QStringLiteral("nfe");
        // Service invoices share the cancelling and printing of NF-e, and also its mode folder;
        // sending, resolving, status and preview are their own.
        t[2].cancelar = [](TF_eDoc &j) { j.cancelarNFeFacade(); };
        t[2].inutilizar = [](TF_eDoc &j) { abreInutilizacao(j, 1); };
        t[2].enviar = [](TF_eDoc &j) { j.enviarNFSe(j.selecionarNFSe()); };
        t[2].resolver = [](TF_eDoc &j) { j.resolverNFSe(j.selecionarNFSe()); };
        t[2].atualizarStatus = [](TF_eDoc &j) { j.atualizarStatusNFSe(); };
        t[2].reenviarEmail = [](TF_eDoc &j) { j.gerenciaReenvioemailsNFSe(j.selecionarNFSe()); };
        t[2].imprimir = [](TF_eDoc &j) { j.imprimirNotas(); };
        t[2].visualizar = [](TF_eDoc &j) { j.previewNFSe(); };
        t[3].nome = QStringLiteral("NFe");
        // True for every window, which makes this the fallback kind. It must stay last, or the
        // kinds after it could not be reached by tipoAtivo.
        t[3].abaAtiva = [](const TF_eDoc &) { return true; };
        t[3].pastaModo = QStringLiteral("nfe");
        t[3].enviar = [](TF_eDoc &j) { j.enviarNFe(j.selecionarNFe()); };
        t[3].resolver = [](TF_eDoc &j) { j.resolverNFeFacade(j.selecionarNFe()); };
        t[3].atualizarStatus = [](TF_eDoc &j) { j.atualizarStatusNFe(); };
        t[3].cancelar = [](TF_eDoc &j) { j.cancelarNFeFacade(); };
        t[3].exportarXml = [](TF_eDoc &j) { j.exportarXmlNFeFacade(); };
        t[3].reenviarEmail = [](TF_eDoc &j) { j.reenviarEmailNFeFacade(); };
        t[3].inutilizar = [](TF_eDoc &j) { abreInutilizacao(j, 0); };
        t[3].imprimir = [](TF_eDoc &j) { j.imprimirNotas(); };
        t[3].visualizar = [](TF_eDoc &j) { j.previewNFe(); };
        // The change is made with the description of the entry now selected in comboModo, so the
        // selection has to be final before this runs. The EPEC control is brought up to date after
        // the change.
        t[3].alterarModo = [](TF_eDoc &j) {
            j.alterarModoNFe(j.formaEmissaoSelecionada().descricao);
            j.HabilitarControleContingenciaEPEC(true);
        };
        return t;
    }();
    return tipos;
}

// Gives a child window the manager that owns it. A null owner fails the cast just like one of
// another type, and both are refused with the same exception.
TF_eDoc &GerenciadorDono(QWidget *Owner)
{
    auto *gerenciador = dynamic_cast<TF_eDoc *>(Owner);
    if (!gerenciador)
        throw Exception(QStringLiteral("Esta janela pertence ao Gerenciador e-Doc."));
    return *gerenciador;
}

// Finds a kind by its exact name, capitals included: "NFe" is found, "NFE" throws. The reference
// points into the shared table, so its address identifies the kind.
TipoDocumentoEdoc &TipoDocumento(const QString &nome)
{
    for (TipoDocumentoEdoc &t : TiposDocumentoEdoc())
        if (t.nome == nome)
            return t;
    throw Exception(QStringLiteral("Tipo de documento desconhecido: ") + nome);
}

// Builds the whole window in code. Queries are created before the grids that show them, and the
// tabs before both. Nothing is opened here; the gerenciar entries do that with their parameters.
TF_eDoc::TF_eDoc(QWidget *Owner) : TF_Single_Form5(Owner)
{
    setObjectName(QStringLiteral("F_eDoc"));
    SetCaption(QStringLiteral("Gerenciador e-Doc"));
    resize(1000, 605);
    Panel *cliente = Client();
    auto *coluna = new QVBoxLayout;
    coluna->setContentsMargins(4, 2, 4, 4);
    coluna->setSpacing(2);

    // Operations: the e-document panel and the printed-form panel.
    Panel1 = new Panel(cliente, QStringLiteral("Panel1"));
    auto *ops = barra(Panel1);
    LblOperacoes = new Label(Panel1, QStringLiteral("LblOperacoes"), QStringLiteral("Operações"));
    ops->addWidget(LblOperacoes);
    btnEnvia = botao(Panel1, ops, QStringLiteral("btnEnvia"), QStringLiteral("Envia"));
    btnResolve = botao(Panel1, ops, QStringLiteral("btnResolve"), QStringLiteral("Resolve"));
    btnCancela = botao(Panel1, ops, QStringLiteral("btnCancela"), QStringLiteral("Cancela"));
    btnInutiliza = botao(Panel1, ops, QStringLiteral("btnInutiliza"), QStringLiteral("Inutiliza"));
    btnEncerra = botao(Panel1, ops, QStringLiteral("btnEncerra"), QStringLiteral("Encerra"));
    LblDanfeDacte = new Label(Panel1, QStringLiteral("LblDanfeDacte"), QStringLiteral("DANFE"));
    ops->addWidget(LblDanfeDacte);
    btnImprime = botao(Panel1, ops, QStringLiteral("btnImprime"), QStringLiteral("Imprime"));
    btnPreview = botao(Panel1, ops, QStringLiteral("btnPreview"), QStringLiteral("Preview"));
    btnExporta = botao(Panel1, ops, QStringLiteral("btnExporta"), QStringLiteral("Exporta XML"));
    btnReenvia = botao(Panel1, ops, QStringLiteral("btnReenvia"), QStringLiteral("Reenvia Email"));
    LblExtras = new Label(Panel1, QStringLiteral("LblExtras"), QStringLiteral("Extras"));
    ops->addWidget(LblExtras);
    btnDocumentos = botao(Panel1, ops, QStringLiteral("btnDocumentos"), QStringLiteral("Documentos"));
    BtnCertificados = botao(Panel1, ops, QStringLiteral("BtnCertificados"), QStringLiteral("Certificados"));
    btnComprovante = botao(Panel1, ops, QStringLiteral("btnComprovante"), QStringLiteral("Comprovantes"));
    BtnMonitoramento = botao(Panel1, ops, QStringLiteral("BtnMonitoramento"), QStringLiteral("Monitoramento"));
    btnTermoCompromisso = botao(Panel1, ops, QStringLiteral("btnTermoCompromisso"), QStringLiteral("Termo Compromisso"));
    btnAverbarSeguro = botao(Panel1, ops, QStringLiteral("btnAverbarSeguro"), QStringLiteral("Averbar Seguro"));
    btnAverbarSeguroManual = botao(Panel1, ops, QStringLiteral("btnAverbarSeguroManual"), QStringLiteral("Averbar Seguro"));
    ops->addStretch();
    coluna->addWidget(Panel1);

    Pnl_Impressao = new Panel(cliente, QStringLiteral("Pnl_Impressao"));
    auto *impressao = barra(Pnl_Impressao);
    btnImprimeNota = botao(Pnl_Impressao, impressao, QStringLiteral("btnImprimeNota"), QStringLiteral("Imprime"));
    BtnCancelaIntegral = botao(Pnl_Impressao, impressao, QStringLiteral("BtnCancelaIntegral"), QStringLiteral("Integral"));
    BtnCancelaFormulario = botao(Pnl_Impressao, impressao, QStringLiteral("BtnCancelaFormulario"), QStringLiteral("Formulário"));
    btnComprovantePy = botao(Pnl_Impressao, impressao, QStringLiteral("btnComprovantePy"), QStringLiteral("Comprovante"));
    btnDocumentosPy = botao(Pnl_Impressao, impressao, QStringLiteral("btnDocumentosPy"), QStringLiteral("Documentos"));
    impressao->addStretch();
    Pnl_Impressao->hide();
    coluna->addWidget(Pnl_Impressao);

    // The gateway group on two lines, so the status texts and the contingency
    // reason keep their room: mode, status and alert, then the certificate,
    // the contingency reason and the print preference.
    GroupBoxEdoc = new Panel(cliente, QStringLiteral("GroupBoxEdoc"));
    auto *linhasEdoc = new QVBoxLayout(GroupBoxEdoc);
    linhasEdoc->setContentsMargins(2, 1, 2, 1);
    linhasEdoc->setSpacing(1);
    GroupBoxEdoc->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *edoc = new QHBoxLayout;
    edoc->setSpacing(10);
    auto *preferencias = new QHBoxLayout;
    preferencias->setSpacing(10);
    linhasEdoc->addLayout(edoc);
    linhasEdoc->addLayout(preferencias);
    edoc->addWidget(new Label(GroupBoxEdoc, QStringLiteral("LblGerenciador"), QStringLiteral("Gerenciador e-Doc")));
    comboModo = new ComboBox(GroupBoxEdoc, QStringLiteral("comboModo"),
                             {QStringLiteral("Normal"), QStringLiteral("FS-DA"), QStringLiteral("SCAN"), QStringLiteral("EPEC")});
    // No mode is selected until carregarModoGerenciador has read one from the gateway, so the box
    // does not claim "Normal" beforehand.
    comboModo->setCurrentIndex(-1);
    edoc->addWidget(comboModo);
    btnAtualizaStatus = botao(GroupBoxEdoc, edoc, QStringLiteral("btnAtualizaStatus"), QStringLiteral("Atualiza"),
                              QStringLiteral("Consulta e Atualiza Status Serviço"));
    btnContingencia = botao(GroupBoxEdoc, edoc, QStringLiteral("btnContingencia"), QStringLiteral("EPEC"),
                            QStringLiteral("Visualizar e Transmitir Documentos EPEC não Autorizados"));
    lblAmbiente = new Label(GroupBoxEdoc, QStringLiteral("lblAmbiente"), QString());
    lblSefaz = new Label(GroupBoxEdoc, QStringLiteral("lblSefaz"), QString());
    lblScan = new Label(GroupBoxEdoc, QStringLiteral("lblScan"), QString());
    for (Label *rotulo : {lblAmbiente, lblSefaz, lblScan})
        edoc->addWidget(rotulo);
    GroupBoxMotivoContingencia = new Panel(GroupBoxEdoc, QStringLiteral("GroupBoxMotivoContingencia"));
    ComboBoxMotivoContingencia = new ComboBox(GroupBoxMotivoContingencia, QStringLiteral("ComboBoxMotivoContingencia"));
    // A long reason shows whole in the list; the box keeps a line's room.
    ComboBoxMotivoContingencia->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBoxMotivoContingencia->setMinimumContentsLength(40);
    GroupBoxMotivoContingencia->AddRow(QStringLiteral("Motivo Contingência"), ComboBoxMotivoContingencia);
    semMargens(GroupBoxMotivoContingencia);
    GroupBoxMotivoContingencia->hide();
    // The certificate's notice and date on one line.
    pnlVerificaCertificado = new Panel(GroupBoxEdoc, QStringLiteral("pnlVerificaCertificado"));
    auto *certificado = new QHBoxLayout(pnlVerificaCertificado);
    certificado->setContentsMargins(0, 0, 0, 0);
    lblInfoCertificado = new Label(pnlVerificaCertificado, QStringLiteral("lblInfoCertificado"), QString());
    lblInfoCertificado->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    certificado->addWidget(lblInfoCertificado);
    certificado->addWidget(new Label(pnlVerificaCertificado, QStringLiteral("lblDataCertificado"), QStringLiteral("Data Certificado")));
    lblInfoDataCertificado = new Label(pnlVerificaCertificado, QStringLiteral("lblInfoDataCertificado"), QString());
    certificado->addWidget(lblInfoDataCertificado);
    preferencias->addWidget(pnlVerificaCertificado);
    preferencias->addWidget(GroupBoxMotivoContingencia);
    CheckUtilizaImpressaoEdoc = new CheckBox(GroupBoxEdoc, QStringLiteral("CheckUtilizaImpressaoEdoc"),
                                             QStringLiteral("Utilizar Gerenciador eDoc"));
    preferencias->addWidget(CheckUtilizaImpressaoEdoc);
    ComboBoxImpressoras = new ComboBox(GroupBoxEdoc, QStringLiteral("ComboBoxImpressoras"));
    preferencias->addWidget(ComboBoxImpressoras);
    preferencias->addStretch();
    pnlAlerta = new Panel(GroupBoxEdoc, QStringLiteral("pnlAlerta"));
    lblTextoDocumentosPendentes = new Label(pnlAlerta, QStringLiteral("lblTextoDocumentosPendentes"), QString());
    pnlAlerta->AddRow(lblTextoDocumentosPendentes);
    semMargens(pnlAlerta);
    edoc->addWidget(pnlAlerta);
    edoc->addStretch();
    coluna->addWidget(GroupBoxEdoc);

    // The selection panel of the grids.
    Panel4 = new Panel(cliente, QStringLiteral("Panel4"));
    auto *sel = barra(Panel4);
    b_SelecionarTodos = botao(Panel4, sel, QStringLiteral("b_SelecionarTodos"), QStringLiteral("Todos"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = botao(Panel4, sel, QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Nenhum"), QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = botao(Panel4, sel, QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter"), QStringLiteral("Inverter Seleção"));
    btnExportaRomaneioExcel = botao(Panel4, sel, QStringLiteral("btnExportaRomaneioExcel"), QStringLiteral("Excel"),
                                    QStringLiteral("Exportar para Excel"));
    btnObservacoesRomaneio = botao(Panel4, sel, QStringLiteral("btnObservacoesRomaneio"), QStringLiteral("Observações"));
    btnObservacoesCompraGado = botao(Panel4, sel, QStringLiteral("btnObservacoesCompraGado"), QStringLiteral("Observações"));
    btnDesfazer = botao(Panel4, sel, QStringLiteral("btnDesfazer"), QStringLiteral("Desfazer Faturamento"));
    btnDesfazerFaturamentoCTe = botao(Panel4, sel, QStringLiteral("btnDesfazerFaturamentoCTe"), QStringLiteral("Desfazer Manifestação"));
    btnObservacoesViagem = botao(Panel4, sel, QStringLiteral("btnObservacoesViagem"), QStringLiteral("Observações"));
    btnObservacaoMDFe = botao(Panel4, sel, QStringLiteral("btnObservacaoMDFe"), QStringLiteral("Observações"));
    btnInserirCondutor = botao(Panel4, sel, QStringLiteral("btnInserirCondutor"), QStringLiteral("Inserir Condutor"));
    sel->addStretch();
    Panel4->hide();
    coluna->addWidget(Panel4);

    // The tabs.
    PageControl1 = new PageControl(cliente, QStringLiteral("PageControl1"));
    TabSheetNFe = PageControl1->AddSheet(QStringLiteral("TabSheetNFe"), QStringLiteral("NFe"));
    TabSheetCTe = PageControl1->AddSheet(QStringLiteral("TabSheetCTe"), QStringLiteral("CTe"));
    TabSheetNFSe = PageControl1->AddSheet(QStringLiteral("TabSheetNFSe"), QStringLiteral("NFSe"));
    TabSheetRomaneio = PageControl1->AddSheet(QStringLiteral("TabSheetRomaneio"), QStringLiteral("Romaneio"));
    TabSheetOrdemCompra = PageControl1->AddSheet(QStringLiteral("TabSheetOrdemCompra"), QStringLiteral("Ordem de Compra"));
    TabSheetViagem = PageControl1->AddSheet(QStringLiteral("TabSheetViagem"), QStringLiteral("Viagem"));
    TabSheetMDFe = PageControl1->AddSheet(QStringLiteral("TabSheetMDFe"), QStringLiteral("MDFe"));
    TabSheetDFe = PageControl1->AddSheet(QStringLiteral("TabSheetDFe"), QStringLiteral(" DFe "));
    // The heights of the entries rule; the tabs take what is left.
    PageControl1->setMinimumSize(200, 120);
    coluna->addWidget(PageControl1, 1);

    ppChaveAcesso = new PopupMenu(this, QStringLiteral("ppChaveAcesso"));
    CopiarChaveAcesso1 = ppChaveAcesso->Add(QStringLiteral("CopiarChaveAcesso1"), QStringLiteral("Copiar Chave Acesso"), {},
                                            [this](QObject *s) { CopiarChaveAcesso1Click(s); });
    const QList<QPair<QString, QString>> camposNFe = {
        {QStringLiteral("id_nota_fiscal"), QStringLiteral("ID")}, {QStringLiteral("tipo"), QStringLiteral("Tipo")},
        {QStringLiteral("numero_documento"), QStringLiteral("Documento")}, {QStringLiteral("id_entidade_dest"), QStringLiteral("Entidade")},
        {QStringLiteral("razao_social"), QStringLiteral("Razão Social")}, {QStringLiteral("data_emissao"), QStringLiteral("Data Emissão")},
        {QStringLiteral("valor_total"), QStringLiteral("Valor")}, {QStringLiteral("chave_acesso"), QStringLiteral("Chave de Acesso")},
        {QStringLiteral("situacao_nota"), QStringLiteral("Situação")}, {QStringLiteral("modo"), QStringLiteral("Modo")},
        {QStringLiteral("protocolo"), QStringLiteral("Protocolo")}, {QStringLiteral("usuario_criacao"), QStringLiteral("Feito por")}};
    // The same labels are later filled by preencheRotulos. The key's label is then renamed, since
    // it carries the copy menu and is reached as DBText4.
    rotulosDoDocumento(TabSheetNFe, QStringLiteral("DBText_"), camposNFe, rotulosNFe);
    DBText4 = rotulosNFe[QStringLiteral("chave_acesso")];
    DBText4->setObjectName(QStringLiteral("DBText4"));
    GroupCancelamento = new Panel(TabSheetNFe, QStringLiteral("GroupCancelamento"));
    // The two labels of the cancellation panel join rotulosNFe by their column names, so
    // preencheRotulos fills them along with the rest although they sit in a panel of their own.
    GroupCancelamento->AddRow(QStringLiteral("Cancelamento"), rotulosNFe[QStringLiteral("protocolo_cancelamento")] =
                                                                 new Label(GroupCancelamento, QStringLiteral("DBText_cancelamento"), QString()));
    GroupCancelamento->AddRow(QStringLiteral("Usuário"), rotulosNFe[QStringLiteral("usuario_cancelamento")] =
                                                            new Label(GroupCancelamento, QStringLiteral("DBText_usuario_cancelamento"), QString()));
    GroupCancelamento->hide();
    TabSheetNFe->AddRow(GroupCancelamento);
    const QList<QPair<QString, QString>> camposDFe = {
        {QStringLiteral("especie"), QStringLiteral("Espécie")}, {QStringLiteral("nota_entrada"), QStringLiteral("Documento")},
        {QStringLiteral("chave_acesso_nfe"), QStringLiteral("Chave de Acesso")}, {QStringLiteral("codigo_entidade"), QStringLiteral("Entidade")},
        {QStringLiteral("razao_social"), QStringLiteral("Razão Social")}, {QStringLiteral("data_emissao"), QStringLiteral("Data Emissão")},
        {QStringLiteral("valor_total"), QStringLiteral("Valor")}, {QStringLiteral("situacao_nota"), QStringLiteral("Situação")},
        {QStringLiteral("modo"), QStringLiteral("Modo")}, {QStringLiteral("protocolo"), QStringLiteral("Protocolo")},
        {QStringLiteral("usuario_criacao"), QStringLiteral("Feito por")}};
    rotulosDoDocumento(TabSheetDFe, QStringLiteral("DBTextDFe_"), camposDFe, rotulosDFe);
    DBText18 = rotulosDFe[QStringLiteral("chave_acesso_nfe")];
    DBText18->setObjectName(QStringLiteral("DBText18"));
    for (Label *chave : {DBText4, DBText18}) {
        chave->setContextMenuPolicy(Qt::CustomContextMenu);
        // Selectable text lets the clerk copy part of the key by mouse; the custom menu policy
        // replaces the label's built-in context menu with the copy menu.
        chave->setTextInteractionFlags(Qt::TextSelectableByMouse);
        connect(chave, &QWidget::customContextMenuRequested, this, [this, chave](const QPoint &) { DBText4Click(chave); });
    }

    // A send writes the note's number, series and key back into it.
    Q_NFe = novaConsulta(this, SqlNFe, true);
    Q_NotasDestinadas = novaConsulta(this, SqlNotasDestinadas);
    Q_OrdemCompra = novaConsulta(this, SqlOrdemCompra, true);
    Q_Romaneio = novaConsulta(this, SqlRomaneio, true);
    // The batch writes each note's number, series and key back into it.
    Q_NFeSelecionada = novaConsulta(this, SqlNFeSelecionada, true);
    Q_ParametrosVendas = novaConsulta(this, SqlParametrosVendas);
    Q_UsuarioPreferencias = novaConsulta(this, SqlUsuarioPreferencias);
    Q_Documentos_Financeiros = novaConsulta(this, U_eDocDocumentosSQL::DocumentosFinanceiros);
    Q_VerificaMarchant = novaConsulta(this, U_eDocDocumentosSQL::VerificaMarchant);
    QVoucher = novaConsulta(this, U_eDocDocumentosSQL::Voucher);
    Q_Relatorio = novaConsulta(this, U_eDocDocumentosSQL::CanhotosPendentes);
    criarAbaCTe();
    criarCartaFrete();
    criarAbaMDFe();
    criarAbaViagem();
    // The observations window edits its text in the cache; it writes it itself.
    Q_Observacoes = novaConsulta(this, U_eDocAcoesSQL::Observacoes, true);
    // The service invoices; a send writes each one's number back into it.
    Q_NFSe = novaConsulta(this, U_eDocNFSeSQL::NFSe, true);
    // Held as a replaceable function rather than a direct call, so the way the NFS-e key window
    // opens can be exchanged without touching the code that asks for it.
    abrirChaveNFSe = [this](const QString &rps) { MostraChaveNFSe(this, rps); };
    cxGridNFSe = gradeDeNotas(TabSheetNFSe, QStringLiteral("cxGridNFSe"), Q_NFSe, {
             {QStringLiteral("sel"), QString()}, {QStringLiteral("modelo"), QStringLiteral("Mod")},
             {QStringLiteral("especie"), QStringLiteral("Esp")}, {QStringLiteral("serie"), QStringLiteral("Série")},
             {QStringLiteral("numero_documento"), QStringLiteral("Documento")}, {QStringLiteral("situacao_nota"), QStringLiteral("Situação")},
             {QStringLiteral("modo"), QStringLiteral("Modo")}, {QStringLiteral("codigo_entidade_dest"), QStringLiteral("Destinatário")},
             {QStringLiteral("nome_dest"), QStringLiteral("Razão Social")}, {QStringLiteral("data_emissao"), QStringLiteral("Emissão")},
             {QStringLiteral("data_saida_entrada"), QStringLiteral("Movimento")}, {QStringLiteral("valor_total"), QStringLiteral("Valor Total")},
             {QStringLiteral("criacao"), QStringLiteral("Criação")}, {QStringLiteral("chave_acesso"), QStringLiteral("Chave de Acesso")}});

    cxGridRomaneio = gradeDeNotas(TabSheetRomaneio, QStringLiteral("cxGridRomaneio"), Q_Romaneio, {
             {QStringLiteral("sel"), QString()}, {QStringLiteral("modelo"), QStringLiteral("Mod")},
             {QStringLiteral("especie"), QStringLiteral("Esp")}, {QStringLiteral("serie"), QStringLiteral("Série")},
             {QStringLiteral("numero_documento"), QStringLiteral("Documento")}, {QStringLiteral("sequencial_romaneio"), QStringLiteral("Romaneio")},
             {QStringLiteral("descricao_situacao"), QStringLiteral("Situação")}, {QStringLiteral("modo"), QStringLiteral("Modo")},
             {QStringLiteral("numero_pedido"), QStringLiteral("Pedido")}, {QStringLiteral("reentrega"), QStringLiteral("Reentrega")},
             {QStringLiteral("id_entidade_dest"), QStringLiteral("Destinatário")}, {QStringLiteral("razao_social"), QStringLiteral("Razão Social")},
             {QStringLiteral("data_emissao"), QStringLiteral("Emissão")}, {QStringLiteral("data_saida_entrada"), QStringLiteral("Movimento")},
             {QStringLiteral("valor_total"), QStringLiteral("Valor Total")}, {QStringLiteral("esp_cob"), QStringLiteral("Esp. Cob")},
             {QStringLiteral("banco"), QStringLiteral("Banco")}, {QStringLiteral("usuario_criacao"), QStringLiteral("Usuário Criação")},
             {QStringLiteral("id_nota_fiscal"), QStringLiteral("ID")}, {QStringLiteral("chave_acesso"), QStringLiteral("Chave de Acesso")},
             {QStringLiteral("peso_bruto"), QStringLiteral("Peso Bruto")}, {QStringLiteral("transportadora"), QStringLiteral("Transportadora")}});
    // Hidden from the clerk but kept in the query, where selecionarRomaneio and
    // remarcarSelecionados use it as the document's key.
    cxGridRomaneio->ColumnByField(QStringLiteral("id_nota_fiscal"))->Visible = false;
    cxGridRomaneio->ColumnByField(QStringLiteral("peso_bruto"))->DisplayFormat = QStringLiteral("#,0.000");
    cxGridOrdemCompra = gradeDeNotas(TabSheetOrdemCompra, QStringLiteral("cxGridOrdemCompra"), Q_OrdemCompra, {
             {QStringLiteral("sel"), QString()}, {QStringLiteral("tipo"), QStringLiteral("Tipo")},
             {QStringLiteral("modelo"), QStringLiteral("Mod")}, {QStringLiteral("especie"), QStringLiteral("Esp")},
             {QStringLiteral("serie"), QStringLiteral("Série")}, {QStringLiteral("numero_documento"), QStringLiteral("Documento")},
             {QStringLiteral("descricao_situacao"), QStringLiteral("Situação")}, {QStringLiteral("modo"), QStringLiteral("Modo")},
             {QStringLiteral("razao_social"), QStringLiteral("Razão Social")}, {QStringLiteral("data_emissao"), QStringLiteral("Emissão")},
             {QStringLiteral("valor_total"), QStringLiteral("Valor Total")}, {QStringLiteral("usuario_criacao"), QStringLiteral("Usuário Criação")},
             {QStringLiteral("id_nota_fiscal"), QStringLiteral("ID")}, {QStringLiteral("chave_acesso"), QStringLiteral("Chave Acesso")}});

    // The progress log and the panel that takes its place when the gateway
    // cannot be reached.
    pnlFalhaComunicacao = new Panel(cliente, QStringLiteral("pnlFalhaComunicacao"));
    lblFalhaComunicacao = new Label(pnlFalhaComunicacao, QStringLiteral("lblFalhaComunicacao"), QString());
    lblFalhaComunicacao->setWordWrap(true);
    pnlFalhaComunicacao->AddRow(lblFalhaComunicacao);
    pnlFalhaComunicacao->hide();
    coluna->addWidget(pnlFalhaComunicacao);
    RichProgresso = new RichEdit(cliente, QStringLiteral("RichProgresso"));
    // Four lines of the log show; the grids take what is left.
    RichProgresso->setFixedHeight(4 * RichProgresso->fontMetrics().lineSpacing() + 12);
    coluna->addWidget(RichProgresso);
    cliente->setLayout(coluna);

    TimerAtualizaStatus = new QTimer(this);
    TimerAtualizaStatus->setObjectName(QStringLiteral("TimerAtualizaStatus"));
    // Three minutes in milliseconds. The handler enables the status button and stops the timer, so
    // a start gives one shot; whoever disables the button has to start it again to get it back.
    TimerAtualizaStatus->setInterval(180000);
    connect(TimerAtualizaStatus, &QTimer::timeout, this, [this] {
        btnAtualizaStatus->SetEnabled(true);
        TimerAtualizaStatus->stop();
    });
    TimerAtualizaStatus->start();
    TimerStandBy = new QTimer(this);
    TimerStandBy->setObjectName(QStringLiteral("TimerStandBy"));
    // One minute. Unlike the timer above it is not started in the constructor, and its handler
    // runs through Application::RunHandler.
    TimerStandBy->setInterval(60000);
    connect(TimerStandBy, &QTimer::timeout, this, [this] { Application::RunHandler(this, [this] { TimerStandByTimer(this); }); });
    // The clerk chose an entry (code that selects one is no choice): the
    // close-up checks it and asks for the change, then the change handler
    // remembers it.
    connect(comboModo, &QComboBox::activated, this, [this] {
        Application::RunHandler(comboModo, [this] { comboModoCloseUp(comboModo); });
        Application::RunHandler(comboModo, [this] { comboModoChange(comboModo); });
    });

    b_SelecionarTodos->OnClick = [this](QObject *s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->OnClick = [this](QObject *s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->OnClick = [this](QObject *s) { b_InverterSelecaoClick(s); };
    btnEnvia->OnClick = [this](QObject *s) { btnEnviaClick(s); };
    btnResolve->OnClick = [this](QObject *s) { btnResolveClick(s); };
    btnCancela->OnClick = [this](QObject *s) { btnCancelaClick(s); };
    btnReenvia->OnClick = [this](QObject *s) { btnReenviaClick(s); };
    btnExporta->OnClick = [this](QObject *s) { btnExportaClick(s); };
    btnInutiliza->OnClick = [this](QObject *s) { btnInutilizaClick(s); };
    btnAtualizaStatus->OnClick = [this](QObject *s) { btnAtualizaStatusClick(s); };
    btnContingencia->OnClick = [this](QObject *s) { btnContingenciaClick(s); };
    btnImprimeNota->OnClick = [this](QObject *s) { btnImprimeNotaClick(s); };
    BtnCancelaIntegral->OnClick = [this](QObject *s) { BtnCancelaIntegralClick(s); };
    BtnCancelaFormulario->OnClick = [this](QObject *s) { BtnCancelaFormularioClick(s); };
    btnExportaRomaneioExcel->OnClick = [this](QObject *s) { btnExportaRomaneioExcelClick(s); };
    btnTermoCompromisso->OnClick = [this](QObject *s) { btnTermoCompromissoClick(s); };
    BtnMonitoramento->OnClick = [this](QObject *s) { BtnMonitoramentoClick(s); };
    btnDocumentos->OnClick = [this](QObject *s) { btnDocumentosClick(s); };
    btnDocumentosPy->OnClick = [this](QObject *s) { btnDocumentosClick(s); };
    btnObservacoesRomaneio->OnClick = [this](QObject *) { observacoes(); };
    btnObservacoesCompraGado->OnClick = [this](QObject *) { observacoes(); };
    btnDesfazer->OnClick = [this](QObject *s) { btnDesfazerClick(s); };
    // The tab change is the clerk's (a click on another tab, or the keys on
    // the tab bar); tabs the code shows, hides or activates run nothing.
    connect(PageControl1->tabBar(), &QTabBar::tabBarClicked, this,
            [this](int indice) { abaClicada_ = indice != PageControl1->currentIndex(); });
    PageControl1->OnChange = [this](QObject *s) {
        // The mark is taken and cleared in one step; left standing, it would make a later change
        // by code look like the clerk's. Focus on the tab bar covers changes by keyboard.
        if (std::exchange(abaClicada_, false) || PageControl1->tabBar()->hasFocus())
            PageControl1Change(s);
    };
    btnAverbarSeguro->OnClick = [this](QObject *s) { btnAverbarSeguroClick(s); };
    btnAverbarSeguroManual->OnClick = [this](QObject *s) { btnAverbarSeguroClick(s); };
    BtnCertificados->OnClick = [this](QObject *s) { BtnCertificadosClick(s); };
    btnImprime->OnClick = [this](QObject *s) { btnImprimeClick(s); };
    btnComprovante->OnClick = [this](QObject *s) { btnComprovanteClick(s); };
    btnComprovantePy->OnClick = [this](QObject *s) { btnComprovanteClick(s); };
    CheckUtilizaImpressaoEdoc->OnClick = [this](QObject *s) { CheckUtilizaImpressaoEdocClick(s); };
    connect(ComboBoxImpressoras, &QComboBox::activated, this,
            [this] { Application::RunHandler(ComboBoxImpressoras, [this] { ComboBoxImpressorasCloseUp(ComboBoxImpressoras); }); });
    btnPreview->OnClick = [this](QObject *s) { btnPreviewClick(s); };

    // Buttons whose work comes with other document operations.
    for (SpeedButton *b : {btnEncerra, btnImprime, btnPreview, btnDocumentos, btnDocumentosPy, BtnCertificados, btnComprovante,
                           btnComprovantePy, BtnMonitoramento, btnTermoCompromisso, btnAverbarSeguro, btnAverbarSeguroManual,
                           btnObservacoesRomaneio, btnObservacoesCompraGado, btnDesfazer,
                           btnDesfazerFaturamentoCTe, btnObservacoesViagem, btnObservacaoMDFe, btnInserirCondutor,
                           btnImprimeNota, BtnCancelaIntegral, BtnCancelaFormulario})
        b->SetVisible(false);
}

TF_eDoc::~TF_eDoc()
{
    // Releases the report while the window is still whole, ahead of the child objects that the
    // base class deletes later.
    ppRViagemAbastecimento.reset();
    if (F_eDoc == this)
        F_eDoc = nullptr;
}

void TF_eDoc::FormCreate(QObject *Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    // The window starts as under control; carregarModoGerenciador raises the flag when the
    // gateway's mode cannot be read.
    FSemControle = false;
    V_ValidaSigSifApuracaoFechamentoAbate = false;
    V_ExistGuiaRecolhimento = false;
    vParametroDataFaturamento = 0;
    vDataFaturamento.clear();
    // The DFe tab belongs to imported documents, and gerenciarNFe brings it back when it finds
    // one.
    mostraAba(TabSheetDFe, false);
}

// Runs when an entry shows the window, after that entry has opened its query. The steps below rely
// on this: the mode, the buttons and the FS-DA permission depend on which tab shows and on the
// current document.
void TF_eDoc::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    pnlAlerta->hide();
    pnlAlerta->setEnabled(false);
    const bool importado = visaoImportada();
    carregarPreferenciasImpressao();
    carregarModoGerenciador();
    // The group is hidden after the mode has loaded, not before: a successful load ends in
    // exibirFalhaComunicacao, which makes GroupBoxEdoc visible again. Returning here also keeps
    // the buttons that gerenciarNFe set for the imported view.
    if (importado) {
        GroupBoxEdoc->hide();
        return;
    }
    carregarPreferenciasImpressao();
    // Certificates are printed of a manual outgoing invoice ('A') once authorised.
    const auto campoNFe = [this](const char *nome) { return Q_NFe->FieldByName(QString::fromLatin1(nome)).AsString(); };
    BtnCertificados->SetVisible(abaVisivel(TabSheetNFe) && Q_NFe->Active() && !Q_NFe->IsEmpty()
                                && campoNFe("origem") == QStringLiteral("A") && campoNFe("situacao") == QStringLiteral("A"));
    BtnMonitoramento->SetVisible(utilizaSistemaMonitoramento);
    // Comes after the visibility of BtnCertificados and BtnMonitoramento is set, because the
    // "Extras" caption is shown or hidden according to them.
    mostraBotoesDisponiveis();
    HabilitarControleContingenciaEPEC(true);
    TrataIndicadoresContingencia(formaEmissaoSelecionada());
    // The permission is per company, taken from the current document. With no document the flag
    // keeps its former value.
    DataSet *doc = documentoAtual();
    if (doc)
        vPermiteContigenciaFSDA = ValorSQL(SqlPermiteFSDA, {{"codigo_empresa", doc->FieldByName(QStringLiteral("codigo_empresa")).Value()}}).toString() == QStringLiteral("1");
    // The MDF-e's contingency is no FS-DA.
    if (!vPermiteContigenciaFSDA && !abaMDFeAtiva())
        marcarModoDesabilitado(1);
}

// Tells whether the tab is offered, current or not. Use abaMostrando when the tab must also be the
// one in front; several entries can have more than one tab visible.
bool TF_eDoc::abaVisivel(TabSheet *aba) const
{
    return PageControl1->isTabVisible(PageControl1->indexOf(aba));
}

bool TF_eDoc::abaMostrando(TabSheet *aba) const
{
    return abaVisivel(aba) && PageControl1->ActivePage() == aba;
}

void TF_eDoc::mostraAba(TabSheet *aba, bool mostrar)
{
    PageControl1->setTabVisible(PageControl1->indexOf(aba), mostrar);
}

// Leaves a single tab and brings it to the front. The page is made active after the loop, once it
// is certain to be visible.
void TF_eDoc::mostraSomente(TabSheet *aba)
{
    for (TabSheet *t : {TabSheetNFe, TabSheetCTe, TabSheetNFSe, TabSheetRomaneio, TabSheetOrdemCompra, TabSheetViagem,
                        TabSheetMDFe, TabSheetDFe})
        mostraAba(t, t == aba);
    PageControl1->SetActivePage(aba);
}

bool TF_eDoc::TabSheetNFeVisivel() const { return abaVisivel(TabSheetNFe); }
bool TF_eDoc::TabSheetNFSeVisivel() const { return abaVisivel(TabSheetNFSe); }

bool TF_eDoc::abaMDFeAtiva() const { return abaMostrando(TabSheetMDFe); }
// The CT-e tab counts as soon as it is visible, even behind another one, while the trip tab counts
// just while it is in front.
bool TF_eDoc::abaCTeAtiva() const { return abaVisivel(TabSheetCTe) || abaMostrando(TabSheetViagem); }
bool TF_eDoc::abaNFSeAtiva() const { return abaMostrando(TabSheetNFSe); }

// Needs three things: the caller named in NotaEntradaNovo, an open query with a row, and that row
// marked as imported. It reads Q_NotasDestinadas, so it answers false until gerenciarNFe has
// opened it.
bool TF_eDoc::visaoImportada() const
{
    return vIdentificador == NotaEntradaNovo && Q_NotasDestinadas->Active() && !Q_NotasDestinadas->IsEmpty() &&
           comoInteiro(Q_NotasDestinadas->FieldByName(QStringLiteral("importada"))) == 1;
}

void TF_eDoc::exibirLog(const QString &texto, int cor)
{
    const Variant pais = RetornaConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA"));
    // The company's country goes along with the line because the log's form depends on it; a
    // missing setting is passed as 0.
    ExibeLinhaProgressoEDoc(*RichProgresso, texto, cor, pais.isNull() ? 0 : pais.toString().toInt());
}

// Loads the sales parameters of one company and renews the two flags kept from them. It has to run
// before escolheModo, which reads utiliza_nfe from the same row. A missing or null parameter value
// counts as off.
void TF_eDoc::abreParametros(int empresa)
{
    Q_ParametrosVendas->Close();
    Q_ParametrosVendas->ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(empresa);
    Q_ParametrosVendas->Open();
    utilizaSistemaMonitoramento = comoInteiro(Q_ParametrosVendas->FieldByName(QStringLiteral("utiliza_monitoramento_viagem"))) == 1;
    utilizaIntegracaoSafeTrace = comoInteiro(Q_ParametrosVendas->FieldByName(QStringLiteral("integra_safe_trace"))) == 1;
}

// Printed-form mode when the company does not issue e-documents, else the
// gateway's parameters and the operations panel at the entry's height.
void TF_eDoc::escolheModo(int altura, const QString &certificado)
{
    if (comoInteiro(Q_ParametrosVendas->FieldByName(QStringLiteral("utiliza_nfe"))) != 1) {
        // Measured before the panel hides, since its height is taken off the window: a panel of 40
        // pixels gives 607 - 40 = 567.
        const int painel = Panel1->height();
        Panel1->hide();
        pnlVerificaCertificado->hide();
        Pnl_Impressao->show();
        btnImprimeNota->SetVisible(true);
        BtnCancelaIntegral->SetVisible(true);
        BtnCancelaFormulario->SetVisible(true);
        btnDocumentosPy->SetVisible(true);
        resize(width(), 607 - painel);
        // Cancelling the form starts disabled in this mode. The return then skips the gateway,
        // certificate and contingency steps, which a company without e-documents does not need.
        BtnCancelaFormulario->SetEnabled(false);
        return;
    }
    // The gateway client is set to the document's company first, because its parameter row is what
    // supplies the contingency reasons below.
    if (DataSet *doc = documentoAtual())
        cliente.configurarParametrosEdoc(doc->FieldByName(QStringLiteral("codigo_empresa")).AsString().toInt());
    VerificaVencimentoCertificado(certificado);
    pnlVerificaCertificado->show();
    const Query &parametros = cliente.Q_Parametros();
    // With no parameter row the list is loaded from an empty text, so reasons of a company handled
    // earlier do not linger.
    carregarMotivosContingencia(parametros.Active() && !parametros.IsEmpty()
                                    ? parametros.FieldByName(QStringLiteral("edoc_motivos_contingencia")).AsString()
                                    : QString());
    Panel1->show();
    Pnl_Impressao->hide();
    resize(width(), altura);
}

// Opens the window on one note and returns its state once the window closes. If neither an
// imported nor an own note is found, the clerk is told and the result comes back as constructed.
// V_ExistGuiaRecolhimento is lowered on every way out, exceptions included.
TNFe TF_eDoc::gerenciarNFe(int id_nota_fiscal)
{
    TNFe resultado;
    for (TabSheet *t : {TabSheetDFe, TabSheetMDFe, TabSheetCTe, TabSheetNFSe, TabSheetOrdemCompra, TabSheetViagem, TabSheetRomaneio})
        mostraAba(t, false);
    btnExportaRomaneioExcel->SetVisible(false);
    mostraAba(TabSheetNFe, true);
    PageControl1->SetActivePage(TabSheetNFe);
    Panel4->hide();
    try {
        Q_NFe->Close();
        Q_NFe->ParamByName(QStringLiteral("id_nota_fiscal")).SetAsInteger(id_nota_fiscal);
        Q_NFe->Open();
        ajustaValores(*Q_NFe);
        // Closed even when it will not be opened again, so a received note from an earlier call
        // cannot fill the labels or count as the current document.
        Q_NotasDestinadas->Close();
        if (vIdentificador == NotaEntradaNovo) {
            Q_NotasDestinadas->ParamByName(QStringLiteral("id_nota_fiscal")).SetAsInteger(id_nota_fiscal);
            Q_NotasDestinadas->Open();
        }
        // The company comes from whichever query holds the note, hence after both have been
        // opened.
        if (DataSet *doc = documentoAtual())
            abreParametros(doc->FieldByName(QStringLiteral("codigo_empresa")).AsString().toInt());
        preencheRotulos();
        if (visaoImportada()) {
            importadoLigado_ = true;
            mostraAba(TabSheetNFe, false);
            mostraAba(TabSheetDFe, true);
            PageControl1->SetActivePage(TabSheetDFe);
            comboModo->setEnabled(false);
            Panel1->show();
            // These stay hidden because FormShow returns early for an imported note, before
            // mostraBotoesDisponiveis could show some of them again.
            for (QWidget *w : std::initializer_list<QWidget *>{pnlVerificaCertificado, Pnl_Impressao, GroupCancelamento, GroupBoxEdoc,
                                                               LblOperacoes, LblExtras, btnEnvia, btnResolve, btnComprovante,
                                                               btnDocumentos, btnTermoCompromisso, btnEncerra, btnInutiliza,
                                                               BtnCertificados, btnCancela, btnReenvia, BtnMonitoramento})
                w->hide();
            for (SpeedButton *b : {btnPreview, btnImprime, btnExporta})
                b->SetVisible(true);
            // Compared in capitals, so "CTe" and "CTE" both become CTE. Another kind keeps the
            // captions the window already has.
            const QString especie = Q_NotasDestinadas->FieldByName(QStringLiteral("especie")).AsString().toUpper();
            if (especie == QStringLiteral("NFE")) {
                LblDanfeDacte->SetCaption(QStringLiteral("DANFE"));
                PageControl1->setTabText(PageControl1->indexOf(TabSheetDFe), QStringLiteral(" NFe "));
            } else if (especie == QStringLiteral("CTE")) {
                LblDanfeDacte->SetCaption(QStringLiteral("DACTE"));
                PageControl1->setTabText(PageControl1->indexOf(TabSheetDFe), QStringLiteral(" CTe "));
            }
            // The print caption over its three buttons, at the product's places.
            Panel1->layout()->setEnabled(false);
            Panel1->setMinimumHeight(52);
            LblDanfeDacte->setGeometry(14, 4, 75, 16);
            btnImprime->setGeometry(11, 22, 75, 26);
            btnPreview->setGeometry(90, 22, 75, 26);
            btnExporta->setGeometry(169, 22, 75, 26);
            // Here the gateway is set to the company of the received note. Without e-documents
            // this step is skipped and the window keeps its size.
            if (comoInteiro(Q_ParametrosVendas->FieldByName(QStringLiteral("utiliza_nfe"))) == 1) {
                cliente.configurarParametrosEdoc(Q_NotasDestinadas->FieldByName(QStringLiteral("codigo_empresa")).AsString().toInt());
                Pnl_Impressao->hide();
                resize(width(), 531);
            }
            ShowModal();
        } else if (!Q_NFe->IsEmpty()) {
            GroupCancelamento->setVisible(Q_NFe->FieldByName(QStringLiteral("situacao")).AsString() == QStringLiteral("C"));
            escolheModo(605);
            V_ExistGuiaRecolhimento = false;
            // Only notes of origin "FE" are followed back to a livestock purchase order. A note
            // without an order gives a null, which existeGuiaRecolhimento answers with false.
            if (Q_NFe->FieldByName(QStringLiteral("origem")).AsString() == QStringLiteral("FE"))
                V_ExistGuiaRecolhimento = existeGuiaRecolhimento(
                    ValorSQL(SqlOrdemDaNota, {{"sequencial_nota", Q_NFe->FieldByName(QStringLiteral("sequencial_nota")).Value()}}));
            ShowModal();
        } else {
            Dialogs::MessageDlg(NadaAGerenciar, MsgDlgType::Warning, mbOK);
            V_ExistGuiaRecolhimento = false;
            return resultado;
        }
        // Read after the modal window closes. Operations reopen Q_NFe through
        // remarcarSelecionados, so the caller receives the situation as it stands then, not the
        // one it had at the start.
        if (!Q_NFe->IsEmpty()) {
            resultado.id_nota = Q_NFe->FieldByName(QStringLiteral("id_nota_fiscal")).AsString().toInt();
            resultado.situacao = Q_NFe->FieldByName(QStringLiteral("situacao")).AsString();
            resultado.descricao_situacao = Q_NFe->FieldByName(QStringLiteral("situacao_nota")).AsString();
        }
    } catch (...) {
        V_ExistGuiaRecolhimento = false;
        throw;
    }
    V_ExistGuiaRecolhimento = false;
    return resultado;
}

// Manages the notes of one livestock purchase order in a ticking grid. With no notes it shows the
// message and the window does not open. The two validation flags are lowered at the end and on an
// exception, so they do not carry over.
void TF_eDoc::gerenciarOrdemCompra(int id_ordem_compra)
{
    mostraSomente(TabSheetOrdemCompra);
    btnExportaRomaneioExcel->SetVisible(false);
    btnObservacoesCompraGado->SetVisible(true);
    btnComprovante->SetVisible(false);
    cxGridOrdemCompra->ColumnByField(QStringLiteral("id_nota_fiscal"))->Visible = false;
    // Needed for the hidden ID column to take effect in the grid that already exists.
    cxGridOrdemCompra->RefreshLayout();
    Q_OrdemCompra->Close();
    Q_OrdemCompra->ParamByName(QStringLiteral("id_ordem_compra_gado")).SetAsInteger(id_ordem_compra);
    Q_OrdemCompra->Open();
    ajustaValores(*Q_OrdemCompra);
    Panel4->show();
    V_ValidaSigSifApuracaoFechamentoAbate = false;
    V_ExistGuiaRecolhimento = false;
    try {
        if (!Q_OrdemCompra->IsEmpty()) {
            const int empresa = Q_OrdemCompra->FieldByName(QStringLiteral("codigo_empresa")).AsString().toInt();
            abreParametros(empresa);
            prepararGateway(empresa, Variant(), QStringLiteral("nfe"));
            // Set before the window shows, so that operations started from it find the flag ready.
            V_ExistGuiaRecolhimento = existeGuiaRecolhimento(Variant(id_ordem_compra));
            ShowModal();
        } else {
            Dialogs::MessageDlg(NadaAGerenciar, MsgDlgType::Warning, mbOK);
        }
    } catch (...) {
        V_ValidaSigSifApuracaoFechamentoAbate = V_ExistGuiaRecolhimento = false;
        throw;
    }
    V_ValidaSigSifApuracaoFechamentoAbate = V_ExistGuiaRecolhimento = false;
}

// Takes no argument: the rows are those that Q_Romaneio finds, and the ChaveRomaneios list is
// dropped at the end. With no rows it ends without a message or a window.
void TF_eDoc::gerenciarRomaneio()
{
    try {
        mostraSomente(TabSheetRomaneio);
        btnExportaRomaneioExcel->SetVisible(true);
        btnObservacoesRomaneio->SetVisible(true);
        btnDesfazer->SetVisible(true);
        btnTermoCompromisso->SetVisible(true);
        reabre(*Q_Romaneio);
        ajustaValores(*Q_Romaneio);
        Panel4->show();
        if (!Q_Romaneio->IsEmpty()) {
            abreParametros(Q_Romaneio->FieldByName(QStringLiteral("codigo_empresa")).AsString().toInt());
            escolheModo(600);
            ShowModal();
        }
    } catch (...) {
        // The list is removed on failure as well; left in place, the next opening would still
        // carry the former shipping lists.
        ExcluiClausulaIn(ChaveRomaneios);
        throw;
    }
    ExcluiClausulaIn(ChaveRomaneios);
}

// Called by the entries after opening a query, but it acts just on the shipping list, whose number
// it keeps from the current row. Other queries and empty ones leave the remembered number as it
// was.
void TF_eDoc::ajustaValores(Query &q)
{
    if (q.Active() && !q.IsEmpty() && &q == Q_Romaneio)
        v_sequencial_romaneio_selecionado = q.FieldByName(QStringLiteral("sequencial_romaneio")).AsFloat();
}

// Copies the current row of both note queries into their labels. A closed or empty query, or a
// column it lacks, blanks the label, so nothing of the previous note stays. The total is written
// in Brazilian form: 1234.5 becomes "1.234,50".
void TF_eDoc::preencheRotulos()
{
    const auto preenche = [](Query &q, const QMap<QString, Label *> &rotulos) {
        for (auto it = rotulos.cbegin(); it != rotulos.cend(); ++it) {
            const Field *f = q.Active() && !q.IsEmpty() ? q.FindField(it.key()) : nullptr;
            it.value()->SetCaption(!f ? QString()
                                   : it.key() == QStringLiteral("valor_total")
                                       ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(f->AsFloat(), 'f', 2)
                                       : f->AsString());
        }
    };
    preenche(*Q_NFe, rotulosNFe);
    preenche(*Q_NotasDestinadas, rotulosDFe);
}

// A button shows only where its kind's operation exists.
void TF_eDoc::mostraBotoesDisponiveis()
{
    const TipoDocumentoEdoc &tipo = tipoAtivo();
    btnEnvia->SetVisible(bool(tipo.enviar));
    btnResolve->SetVisible(bool(tipo.resolver));
    btnCancela->SetVisible(bool(tipo.cancelar));
    btnInutiliza->SetVisible(bool(tipo.inutilizar));
    btnExporta->SetVisible(bool(tipo.exportarXml));
    btnReenvia->SetVisible(bool(tipo.reenviarEmail));
    btnImprime->SetVisible(bool(tipo.imprimir));
    btnPreview->SetVisible(bool(tipo.visualizar));
    btnAtualizaStatus->SetVisible(bool(tipo.atualizarStatus));
    // The delivery receipts of the own notes and of the shipping lists.
    btnComprovante->SetVisible(!visaoImportada() && (abaVisivel(TabSheetNFe) || abaVisivel(TabSheetRomaneio)));
    // The EPEC documents are NF-e.
    btnContingencia->SetVisible(&tipo == &TipoDocumento(QStringLiteral("NFe")));
    // The insurance registration of the stand-alone CT-e and of the trip's.
    btnAverbarSeguroManual->SetVisible(abaVisivel(TabSheetCTe));
    btnAverbarSeguro->SetVisible(abaVisivel(TabSheetViagem));
    // The documents that go with NF-e, shipping lists, trips, CT-e and NFS-e.
    btnDocumentos->SetVisible(abaVisivel(TabSheetNFe) || abaVisivel(TabSheetRomaneio) || abaVisivel(TabSheetViagem) ||
                              abaVisivel(TabSheetCTe) || abaVisivel(TabSheetNFSe));
    // The entry's own choice holds (the MDF-e entry hides "Inutiliza").
    for (SpeedButton *b : ocultosPelaEntrada_)
        b->SetVisible(false);
    // A caption over no button goes too.
    const auto algumVisivel = [](std::initializer_list<SpeedButton *> botoes) {
        // Asks isHidden rather than isVisible: a child of a window not yet on screen is not
        // visible, whereas isHidden tells whether the button itself was hidden.
        return std::any_of(botoes.begin(), botoes.end(), [](SpeedButton *b) { return !b->isHidden(); });
    };
    LblOperacoes->setVisible(algumVisivel({btnEnvia, btnResolve, btnCancela, btnInutiliza, btnEncerra}));
    LblDanfeDacte->setVisible(algumVisivel({btnImprime, btnPreview, btnExporta, btnReenvia}));
    LblExtras->setVisible(algumVisivel({btnDocumentos, BtnCertificados, btnComprovante, BtnMonitoramento, btnTermoCompromisso,
                                        btnAverbarSeguro, btnAverbarSeguroManual}));
}

// Finds the dataset whose row stands for the current document, or null when none has rows. A trip
// in front wins; otherwise the first open, filled query in the order below is taken, so an open
// query counts even when its tab is not in front.
DataSet *TF_eDoc::documentoAtual() const
{
    if (abaMostrando(TabSheetViagem) && Q_Viagem->Active() && !Q_Viagem->IsEmpty())
        return Q_Viagem;
    for (Query *q : {Q_NFe, Q_Romaneio, Q_OrdemCompra, Q_Cte, Q_NFSe, Q_MDFe, Q_Viagem})
        if (q->Active() && !q->IsEmpty())
            return q;
    // Received notes come last and just for the note entry, so an own note that is open takes
    // precedence.
    if (Q_NotasDestinadas->Active() && !Q_NotasDestinadas->IsEmpty() && vIdentificador == NotaEntradaNovo)
        return Q_NotasDestinadas;
    return nullptr;
}

// Adds the ticked notes to the ChaveDocumentos list without clearing it; selecionarNFe does that
// beforehand. The walk leaves the query at its end.
void TF_eDoc::selecionarOrdemCompra()
{
    for (Q_OrdemCompra->First(); !Q_OrdemCompra->Eof(); Q_OrdemCompra->Next())
        if (comoInteiro(Q_OrdemCompra->FieldByName(QStringLiteral("sel"))) == 1)
            InsereClausulaIn(ChaveDocumentos, Q_OrdemCompra->FieldByName(QStringLiteral("id_nota_fiscal")).Value());
}

void TF_eDoc::selecionarRomaneio()
{
    // Counted afresh at each selection: with three ticked notes, two of them marked "Sim" for
    // redelivery, it ends at 2.
    V_QtdeReentradaSelecionado = 0;
    for (Q_Romaneio->First(); !Q_Romaneio->Eof(); Q_Romaneio->Next()) {
        if (comoInteiro(Q_Romaneio->FieldByName(QStringLiteral("sel"))) != 1)
            continue;
        InsereClausulaIn(ChaveDocumentos, Q_Romaneio->FieldByName(QStringLiteral("id_nota_fiscal")).Value());
        if (Q_Romaneio->FieldByName(QStringLiteral("reentrega")).AsString() == QStringLiteral("Sim"))
            ++V_QtdeReentradaSelecionado;
    }
}

// Turns what the clerk sees into the batch for the operations. The lists are cleared first, then
// filled, and Q_NFeSelecionada is reopened last so that it reads the new list. A single note needs
// no tick; the grids contribute their ticked rows.
Query &TF_eDoc::selecionarNFe()
{
    // The service invoices have a selection of their own, and the returned query is theirs, not
    // Q_NFeSelecionada.
    if (abaVisivel(TabSheetNFSe))
        return selecionarNFSe();
    ExcluiClausulaIn(ChaveDocumentos);
    ExcluiClausulaIn(ChaveTitulosNFSe);
    if (abaVisivel(TabSheetNFe) && Q_NFe->Active() && !Q_NFe->IsEmpty())
        InsereClausulaIn(ChaveDocumentos, Q_NFe->FieldByName(QStringLiteral("id_nota_fiscal")).Value());
    else if (abaVisivel(TabSheetDFe) && Q_NotasDestinadas->Active() && !Q_NotasDestinadas->IsEmpty())
        InsereClausulaIn(ChaveDocumentos, Q_NotasDestinadas->FieldByName(QStringLiteral("id_nota_fiscal")).Value());
    else if (abaVisivel(TabSheetOrdemCompra))
        selecionarOrdemCompra();
    else if (abaVisivel(TabSheetRomaneio))
        selecionarRomaneio();
    reabre(*Q_NFeSelecionada);
    return *Q_NFeSelecionada;
}

// The grid of the tab in front. The NF-e tab has labels instead of a grid and gives null, so
// callers must test for it; a tab not named here gives back the grid passed in.
DBGrid *TF_eDoc::gridAtiva(DBGrid *grid) const
{
    if (abaMostrando(TabSheetNFe))
        return nullptr;
    if (abaMostrando(TabSheetOrdemCompra))
        return cxGridOrdemCompra;
    if (abaMostrando(TabSheetRomaneio))
        return cxGridRomaneio;
    if (abaMostrando(TabSheetNFSe))
        return cxGridNFSe;
    if (abaMostrando(TabSheetMDFe))
        return cxGridDBTVMDFe;
    if (abaMostrando(TabSheetViagem))
        return cxGridDBTViagem;
    return grid;
}

// Enables or disables the operation buttons together. With manterExtras the five extras are
// enabled again afterwards: (false, true) leaves observations, documents, commitment term and
// receipts usable while sending and the like are off. Visibility is not touched.
void TF_eDoc::habilitarBotoes(bool habilitar, bool manterExtras)
{
    for (SpeedButton *b : {btnEnvia, btnResolve, btnCancela, btnImprime, btnPreview, btnReenvia, btnExporta, btnInutiliza,
                           btnEncerra, btnAtualizaStatus, btnObservacoesRomaneio, btnObservacoesCompraGado, btnDocumentos,
                           btnTermoCompromisso, btnComprovante})
        b->SetEnabled(habilitar);
    if (manterExtras)
        for (SpeedButton *b : {btnObservacoesRomaneio, btnObservacoesCompraGado, btnDocumentos, btnTermoCompromisso, btnComprovante})
            b->SetEnabled(true);
}

// After an operation, rereads the current list and ticks the rows just worked on, so the clerk
// sees their new situation and keeps the selection.
void TF_eDoc::remarcarSelecionados(DataSet &processados)
{
    remarcarEm(documentoAtual(), processados, QStringLiteral("id_nota_fiscal"));
}

void TF_eDoc::remarcarSelecionados(const QList<Variant> &ids)
{
    remarcarEm(documentoAtual(), ids, QStringLiteral("id_nota_fiscal"));
}

void TF_eDoc::remarcarEm(DataSet *lista, DataSet &processados, const QString &chave)
{
    // The processed rows are read before the list reopens (they may be the
    // same documents).
    QList<Variant> ids;
    // A failure while reading is logged and ends the re-ticking; the operation itself is already
    // over, so it must not look failed because of this.
    try {
        for (processados.First(); !processados.Eof(); processados.Next())
            ids << processados.FieldByName(chave).Value();
    } catch (const std::exception &e) {
        exibirLog(QString::fromUtf8(e.what()), clBlack);
        return;
    }
    remarcarEm(lista, ids, chave);
}

// Reopens the list and ticks the rows with the given keys. Since reopening drops the ticks, rows
// not in ids end up clear. An error goes to the log instead of the caller.
void TF_eDoc::remarcarEm(DataSet *lista, const QList<Variant> &ids, const QString &chave)
{
    try {
        // Also ends here when lista is null, as the cast then gives null; so documentoAtual can be
        // passed without a test.
        auto *atual = dynamic_cast<Query *>(lista);
        if (!atual)
            return;
        reabre(*atual);
        for (const Variant &id : ids) {
            // A document may no longer belong to the list after the operation, for example when
            // its situation took it out of the query; it is passed over.
            if (!atual->Locate(chave, id))
                continue;
            if (Field *sel = atual->FindField(QStringLiteral("sel"))) {
                atual->Edit();
                sel->SetAsInteger(1);
                atual->Post();
            }
            // The NF-e tab shows a single note, so its cancellation panel follows the row just
            // found: it appears when the reread situation is "C".
            if (abaVisivel(TabSheetNFe))
                GroupCancelamento->setVisible(atual->FieldByName(QStringLiteral("situacao")).AsString() == QStringLiteral("C"));
        }
        preencheRotulos();
    } catch (const std::exception &e) {
        exibirLog(QString::fromUtf8(e.what()), clBlack);
    }
}

// Applies a mode to the whole grid: 1 ticks, 0 clears, -1 inverts. Rows are known by a key that
// depends on the query, since the shipping list goes by note id and the MDF-e by its own number.
void TF_eDoc::selecionarGrid(DBGrid &grid, Query &q, int modo)
{
    const QString chave = &q == Q_Romaneio ? QStringLiteral("id_nota_fiscal")
                          : &q == Q_MDFe   ? QStringLiteral("numero_mdfe")
                                           : QStringLiteral("numero_documento");
    // The clerk's note stays the current one (and in view) after the ticks.
    const Variant atual = q.Active() && !q.IsEmpty() ? q.FieldByName(chave).Value() : Variant();
    // Inverting depends on the present ticks, which reopening would drop, so the rows are reread
    // just for the other modes.
    if (modo != -1)
        reabre(q);
    const int linhas = q.RecordCount(); // counted without moving the clerk's row
    // -1 means no limit. With 80 rows, "Yes" ticks the first 50 and "No" ticks all 80; the
    // question is not asked when clearing or inverting.
    qsizetype limite = -1;
    if (&q == Q_Romaneio && modo == 1 && linhas > LimiteSelecaoRomaneio &&
        Dialogs::MessageBox(QStringLiteral("Deseja selecionar apenas as 50 primeiras NFe´s ?"), QStringLiteral("Atenção"),
                            MsgDlgType::Confirmation, mbYes | mbNo) == ModalResult::Yes) {
        limite = LimiteSelecaoRomaneio;
        for (q.First(); !q.Eof(); q.Next()) {
            q.Edit();
            q.FieldByName(QStringLiteral("sel")).SetAsInteger(0);
            q.Post();
        }
    }
    MarcaLinhas(q, chave, QStringLiteral("sel"),
                modo == -1 ? Marcacao::Inverte : (modo == 1 ? Marcacao::Marca : Marcacao::Desmarca), limite);
    // Back to the clerk's row by its key. If there was none, or the reread list no longer has it,
    // the first row becomes current.
    if (atual.isNull() || !q.Locate(chave, atual))
        q.First();
    grid.View()->scrollTo(grid.View()->currentIndex());
}

// Picks grid and query together, so the two passed on belong to each other. Tabs in front are
// tested before those merely visible, because a trip or MDF-e tab can stand beside another visible
// one. The NF-e tab has nothing to tick.
void TF_eDoc::selecionar(int modo)
{
    // The tabs beside a shipping list act on their own grid while they show.
    if (abaMostrando(TabSheetViagem))
        selecionarGrid(*cxGridDBTViagem, *Q_Viagem, modo);
    else if (abaMostrando(TabSheetMDFe))
        selecionarGrid(*cxGridDBTVMDFe, *Q_MDFe, modo);
    else if (abaVisivel(TabSheetOrdemCompra))
        selecionarGrid(*cxGridOrdemCompra, *Q_OrdemCompra, modo);
    else if (abaVisivel(TabSheetRomaneio))
        selecionarGrid(*cxGridRomaneio, *Q_Romaneio, modo);
    else if (abaVisivel(TabSheetCTe))
        selecionarGrid(*cxGridDBTCTeAvulso, *Q_Cte, modo);
    else if (abaVisivel(TabSheetNFSe))
        selecionarGrid(*cxGridNFSe, *Q_NFSe, modo);
}

void TF_eDoc::b_SelecionarTodosClick(QObject *) { selecionar(1); }
void TF_eDoc::b_DesmarcarTodosClick(QObject *) { selecionar(0); }
void TF_eDoc::b_InverterSelecaoClick(QObject *) { selecionar(-1); }

// Send, resolve and cancel: the shipping list's billing date first, then
// the refusal while the gateway is out of control ("o Envio do Documento
// Fiscal", "o Evento de Resolver", "o Cancelamento do Documento Fiscal").
void TF_eDoc::verificaControleAntesDe(const QString &operacao)
{
    validarDataFaturamentoRomaneio();
    if (!FSemControle)
        return;
    Dialogs::MessageDlg(QStringLiteral("Atenção! \"Não poder ser efetuado ") + operacao +
                            QStringLiteral("\"! Processo sem Controle."),
                        MsgDlgType::Warning, mbOK);
    // Abort leaves the click handler at once, so the operation that called this check does not
    // start.
    throw Abort();
}

void TF_eDoc::btnEnviaClick(QObject *)
{
    // Checked before the buttons are disabled: a refusal throws, and after the next line nothing
    // would enable them again.
    verificaControleAntesDe(QStringLiteral("o Envio do Documento Fiscal"));
    habilitarBotoes(false, false);
    // Enabling them at the end is left to the helper, which does so even if sending throws.
    executaHabilitandoAoFim([](TF_eDoc &j) { j.enviarFacade(); });
}

void TF_eDoc::btnResolveClick(QObject *)
{
    verificaControleAntesDe(QStringLiteral("o Evento de Resolver"));
    habilitarBotoes(false, false);
    executaHabilitandoAoFim([](TF_eDoc &j) { j.resolverFacade(); });
}

void TF_eDoc::btnCancelaClick(QObject *)
{
    verificaControleAntesDe(QStringLiteral("o Cancelamento do Documento Fiscal"));
    // The buttons are not disabled here, unlike for sending and resolving; cancelarFacade enables
    // them at its end all the same.
    cancelarFacade();
}

void TF_eDoc::btnReenviaClick(QObject *) { reenviarEmailFacade(); }

// An imported document has its own route, told by the word "Exportar" what to do; own documents go
// through the kind's export.
void TF_eDoc::btnExportaClick(QObject *)
{
    if (!visaoImportada()) {
        exportarXmlFacade();
        return;
    }
    gerenciarDocumentoImportadoComo(QStringLiteral("Exportar"));
}

void TF_eDoc::btnInutilizaClick(QObject *)
{
    RichProgresso->clear();
    inutilizarFacade();
}

void TF_eDoc::btnAtualizaStatusClick(QObject *) { atualizarStatusFacade(); }

// The first kind whose test answers true, in table order. An MDF-e or trip in front is thus
// recognised before the notes, and NFe is what remains when no other matches.
const TipoDocumentoEdoc &TF_eDoc::tipoAtivo() const
{
    for (const TipoDocumentoEdoc &t : TiposDocumentoEdoc())
        if (t.abaAtiva(*this))
            return t;
    return TiposDocumentoEdoc().back();
}

// The emission mode tests the CT-e tab first, then MDF-e, then the notes.
const TipoDocumentoEdoc &TF_eDoc::tipoDoModo() const
{
    // Not the same as tipoAtivo: here the CT-e is tested before the MDF-e, and a service invoice
    // tab counts as NFe, since it works under the same emission mode.
    return abaCTeAtiva() ? TipoDocumento(QStringLiteral("CTe"))
           : abaMDFeAtiva() ? TipoDocumento(QStringLiteral("MDFe"))
                            : TipoDocumento(QStringLiteral("NFe"));
}

void TF_eDoc::enviarFacade()
{
    // The operation is held by reference and tested as a function: empty for a kind that cannot
    // send, which makes the call do nothing.
    if (const auto &op = tipoAtivo().enviar)
        op(*this);
}

void TF_eDoc::resolverFacade()
{
    if (const auto &op = tipoAtivo().resolver)
        op(*this);
}

void TF_eDoc::atualizarStatusFacade()
{
    // For the country in CodigoPaisAvisoFalha the status is not asked at all. A missing setting
    // does not count as that country.
    const Variant pais = RetornaConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA"));
    if (!pais.isNull() && pais.toString().toInt() == CodigoPaisAvisoFalha)
        return;
    try {
        if (const auto &op = tipoAtivo().atualizarStatus)
            op(*this);
    } catch (const std::exception &e) {
        exibirLog(QString::fromUtf8(e.what()), clRed);
    }
}

// Takes the kind from tipoDoModo, not tipoAtivo, so a change made on a service invoice tab runs
// the NF-e operation.
void TF_eDoc::alterarModoFacade()
{
    const TipoDocumentoEdoc &tipo = tipoDoModo();
    if (tipo.alterarModo)
        tipo.alterarModo(*this);
}

void TF_eDoc::inutilizarFacade()
{
    if (const auto &op = tipoAtivo().inutilizar)
        op(*this);
}

// Exports the active kind's XML. Errors end in the log rather than in a message, with an empty
// line first to set them apart; a stop by Abort adds just an empty text.
void TF_eDoc::exportarXmlFacade()
{
    const auto &op = tipoAtivo().exportarXml;
    if (!op)
        return;
    try {
        op(*this);
    } catch (const std::exception &e) {
        exibirLog(QStringLiteral(" "), clRed);
        exibirLog(mensagemParaLog(e), clRed);
    }
    // Reached after success and after a logged error alike. A kind without export has already
    // returned and leaves the buttons untouched.
    habilitarBotoes(true, false);
}

// The kind's operation, the buttons enabled again at its end whatever happens.
void TF_eDoc::executaHabilitandoAoFim(const std::function<void(TF_eDoc &)> &operacao)
{
    // An empty operation returns with the buttons as they were. Callers that disable them
    // beforehand therefore pass a lambda, which is not empty.
    if (!operacao)
        return;
    try {
        operacao(*this);
    } catch (...) {
        habilitarBotoes(true, false);
        throw;
    }
    habilitarBotoes(true, false);
}

void TF_eDoc::reenviarEmailFacade() { executaHabilitandoAoFim(tipoAtivo().reenviarEmail); }

void TF_eDoc::cancelarFacade() { executaHabilitandoAoFim(tipoAtivo().cancelar); }

// Reads the emission mode now set at the gateway and selects it in comboModo. On failure the
// window stays open but without control: FSemControle goes up, and the failure panel takes the
// place of the log.
void TF_eDoc::carregarModoGerenciador()
{
    try {
        QString modo;
        const TipoDocumentoEdoc &tipo = tipoDoModo();
        // A kind without a mode folder asks through retornaModoCTe; the others read ModoOperacao
        // from the reply of their folder, so "nfe" asks /ManagerAPIWeb/nfe/modo?getconfig.
        if (tipo.pastaModo.isEmpty()) {
            modo = retornaModoCTe();
        } else {
            // A page or an empty reply is no mode: the window is without control.
            const RespostaServicoEdoc resposta = ConsultaTextoEdoc(
                cliente, QStringLiteral("/ManagerAPIWeb/%1/modo?getconfig").arg(tipo.pastaModo), {}, QStringLiteral("Consulta do modo"));
            modo = ValorDaConfiguracao(ExigeAceito(resposta).texto, QStringLiteral("ModoOperacao"));
        }
        // An unknown mode gives a negative entry and leaves the selection alone, instead of
        // choosing a wrong one.
        if (const int entrada = EntradaDoModo(modo); entrada >= 0)
            comboModo->SetItemIndex(entrada);
        // Entry 0 is "Normal", which needs no reason. For another entry, and for no selection, the
        // reason box shows.
        GroupBoxMotivoContingencia->setVisible(comboModo->ItemIndex() != 0);
        exibirFalhaComunicacao(false, QString());
    } catch (const std::exception &e) {
        // From here on verificaControleAntesDe refuses to send, resolve or cancel, because the
        // mode under which a document would go out is not known.
        FSemControle = true;
        exibirFalhaComunicacao(true, TextoFalhaModoGerenciador(QString::fromUtf8(e.what())));
    }
}

// Swaps the failure panel with the log and the gateway group. Text, font and alignment are set
// each time, even when the panel is being hidden, while the buttons change just when the panel
// does.
void TF_eDoc::exibirFalhaComunicacao(bool mostrar, const QString &texto)
{
    const TextoFalhaComunicacao formato = FormataFalhaComunicacao(texto);
    QFont fonte = lblFalhaComunicacao->font();
    fonte.setPointSize(formato.tamanhoFonte);
    fonte.setBold(formato.negrito);
    lblFalhaComunicacao->setFont(fonte);
    lblFalhaComunicacao->setAlignment((formato.centralizado ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    lblFalhaComunicacao->SetCaption(formato.texto);
    // True when the panel's state is about to flip: hidden and to be shown, or shown and to be
    // hidden. It must be worked out before setVisible, which makes the two agree.
    const bool mudou = pnlFalhaComunicacao->isHidden() == mostrar;
    pnlFalhaComunicacao->setVisible(mostrar);
    // On a failure everything but the five extras is disabled; on recovery everything is enabled.
    // Without the test, a repeated success would enable buttons that a running operation had
    // disabled.
    if (mudou)
        habilitarBotoes(!mostrar, mostrar);
    RichProgresso->setVisible(!mostrar);
    GroupBoxEdoc->setVisible(!mostrar);
}

// Both tells and shows: an expired certificate puts its notice in the failure panel and returns
// true, while an empty notice takes the panel away, including one left by an earlier failure.
bool TF_eDoc::verificarCertificadoVencido(const QString &resposta)
{
    const QString aviso = AvisoCertificadoVencido(resposta);
    exibirFalhaComunicacao(!aviso.isEmpty(), aviso);
    return !aviso.isEmpty();
}

// Rebuilds the mode list for notes. The positions carry meaning: 0 Normal, 1 FS-DA, 2 the
// company's SVC, 3 EPEC.
void TF_eDoc::carregarModosNFe()
{
    comboModo->clear();
    comboModo->addItems({QStringLiteral("Normal"), QStringLiteral("FS-DA")});
    if (DataSet *doc = documentoAtual())
        cliente.configurarParametrosEdoc(doc->FieldByName(QStringLiteral("codigo_empresa")).AsString().toInt());
    const Query &parametros = cliente.Q_Parametros();
    // The SVC name depends on the company. Without a parameter row an empty entry is added all the
    // same, so EPEC keeps position 3.
    comboModo->addItem(parametros.Active() && !parametros.IsEmpty() ? parametros.FieldByName(QStringLiteral("svc")).AsString()
                                                                     : QString());
    comboModo->addItem(QStringLiteral("EPEC"));
    // The rebuilt list has lost the earlier mark on FS-DA, so it is set again when the company may
    // not use that mode.
    if (!vPermiteContigenciaFSDA)
        marcarModoDesabilitado(1);
    comboModo->setCurrentIndex(-1);
}


// Opens at the mouse pointer, not at the label, so one menu serves both key labels.
void TF_eDoc::DBText4Click(QObject *) { ppChaveAcesso->Popup(QCursor::pos()); }

void TF_eDoc::CopiarChaveAcesso1Click(QObject *)
{
    // With no note open, an empty text replaces what the clipboard held.
    Clipboard::SetAsText(Q_NFe->Active() && !Q_NFe->IsEmpty() ? Q_NFe->FieldByName(QStringLiteral("chave_acesso")).AsString()
                                                              : QString());
}

// Sets the buttons by the species of the selected CT-e. The comparison is exact: "CTe" is
// electronic and gets the operations, "CT" can just be printed or previewed, and another species
// or a null row gets none of them.
void TF_eDoc::ajustarBotoesPorCTe(const DataSet *selecionado)
{
    const QString especie = selecionado ? selecionado->FieldByName(QStringLiteral("especie")).AsString() : QString();
    if (especie == QStringLiteral("CTe")) {
        // The second argument has no further effect here, because the first already enables the
        // extras along with the rest.
        habilitarBotoes(true, true);
    } else if (especie == QStringLiteral("CT")) {
        btnImprime->SetEnabled(true);
        btnPreview->SetEnabled(true);
        for (SpeedButton *b : {btnEnvia, btnResolve, btnCancela, btnEncerra, btnReenvia, btnExporta, btnInutiliza, btnDocumentos,
                               BtnCertificados})
            b->SetEnabled(false);
        btnTermoCompromisso->SetVisible(false);
    } else {
        habilitarBotoes(false, false);
    }
    // Comes last because it overrides the choice above: a document issued outside the system can
    // be cancelled even when its species would have turned that button off.
    if (selecionado && comoInteiro(selecionado->FieldByName(QStringLiteral("documento_emitido_fora_sistema"))) == 1)
        btnCancela->SetEnabled(true);
}

// Meant for a print event that fires again and again: the tag of 0 lets the first visible call
// through, and later calls keep the image they find.
void TF_eDoc::carregarLogotipoUmaVez(int &tag, bool visivel, QImage &imagem)
{
    if (!visivel || tag != 0)
        return;
    // Marked before loading, so a logo that cannot be read is tried once and not at each further
    // print; the image is then empty and the report goes on.
    tag = 1;
    try {
        imagem = RetornaLogotipoEmpresa();
    } catch (...) {
        imagem = QImage();
    }
}

void TF_eDoc::carregarLogotiposCartaFrete(LogoRelatorio &ppLogoEmpresa, LogoRelatorio &ppLogoEmpresa1,
                                          LogoRelatorio &ppLogoEmpresa2)
{
    // The first logo decides for the three: if it is invisible or already marked, the other two
    // are not looked at.
    if (!ppLogoEmpresa.Visible || ppLogoEmpresa.Tag != 0)
        return;
    for (LogoRelatorio *logo : {&ppLogoEmpresa, &ppLogoEmpresa1, &ppLogoEmpresa2})
        logo->Tag = 1;
    for (LogoRelatorio *logo : {&ppLogoEmpresa, &ppLogoEmpresa1, &ppLogoEmpresa2}) {
        // One try for each logo, so a failure empties that picture and the remaining ones are
        // still loaded.
        try {
            logo->Picture = RetornaLogotipoEmpresa();
        } catch (...) {
            logo->Picture = QImage();
        }
    }
}

} // namespace U_eDoc

// Puts the cause in brackets after the fixed advice: "timeout" gives a text ending in "[timeout]".
// An empty cause leaves empty brackets.
QString TextoFalhaModoGerenciador(const QString &mensagem)
{
    return QStringLiteral("Atenção! Falha de comunicação com o Manager eDoc! Verifique se ele está ativo. [") + mensagem +
           QStringLiteral("]");
}
