/*
 * Builds and runs the window that edits one payment-method row of a payable title. The constructor
 * creates the queries, the bar-code reader, the paying-bank panel and one page per bank and
 * layout, with pages and controls described by tables. Leaving the bank code reads that bank's
 * layout into leiaute_pagfor, and MostraTabBanco then shows the page matching bank and layout, so
 * the layout must be set before it runs. The layout rules are free functions that reach the window
 * through the AlvoJanela adapter. Saving first checks the PIX data, then hands over to the base
 * class, or posts directly in returns mode.
 */
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "banking/U_Banco.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/serial/SerialPort.h"
#include "platform/ui/Application.h"
#include "platform/types/Exception.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

TF_Titulo_Pagar_Detalhe_Modalidade *F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

using namespace Construtores;

namespace {

// Decodes the literal as UTF-8, so accented captions, messages and SQL aliases such as "Código"
// come out right whatever the system's 8-bit encoding is.
QString S(const char *t) { return QString::fromUtf8(t); }

// The payee's bank the bank exit proposes: the row's stored one, else the
// supplier's, else that of the first active account of the supplier's entity.
const char *const BancoFornecedorProposto = R"(SELECT COALESCE(
         (SELECT M.CODIGO_BANCO_FORNECEDOR
            FROM KAVRO_FIN.TITULO_PAGAR_MODALIDADE M
           WHERE M.ID_TITULO_PAGAR_MODALIDADE = CAST(:titulo_modalidade AS numeric)
           LIMIT 1),
         (SELECT F.CODIGO_BANCO
            FROM KAVRO_FIN.TITULO_PAGAR T
            JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR
           WHERE T.SEQUENCIAL_TITULO_PAGAR = CAST(:titulo AS numeric)),
         (SELECT C.CODIGO_BANCO
            FROM KAVRO_FIN.TITULO_PAGAR T
            JOIN KAVRO_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR
            JOIN KAVRO_FIN.CONTA_CORRENTE_ENTIDADE C ON C.ID_ENTIDADE = F.ID_ENTIDADE
           WHERE T.SEQUENCIAL_TITULO_PAGAR = CAST(:titulo AS numeric)
             AND C.ATIVA = 1
           ORDER BY C.ID_CONTA_CORRENTE_ENTIDADE
           LIMIT 1)) CODIGO_BANCO)";

// The paying bank's name and layout, for banks with electronic payment.
const char *const BancoModalidade = R"(SELECT NOME, LEIAUTE_PAGFOR
  FROM KAVRO_FIN.BANCO
 WHERE CODIGO_BANCO = :banco
   AND REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL)";

// Limits the paying-bank search to banks with electronic payment, the same condition
// BancoModalidade applies when the code is left, so a bank picked here also passes that lookup's
// filter. The code must stay the second column, because pesquisaBanco asks for result field 2.
const char *const PesquisaBancoModalidade = R"(SELECT Nome AS "Nome",
       Codigo_Banco AS "Código"
  FROM Kavro_Fin.Banco
 WHERE REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL
   AND UPPER(Nome) LIKE UPPER(:wordsearch))";

// The payee's bank may be one without electronic payment, so this search lacks the filter of the
// paying-bank one. The column order must match the other search, since pesquisaBanco uses result
// field 2 for both.
const char *const PesquisaBancoFornecedor_ = R"(SELECT Nome AS "Nome",
       Codigo_Banco AS "Código"
  FROM Kavro_Fin.Banco
 WHERE UPPER(Nome) LIKE UPPER(:wordsearch))";

// Stores the key type and the key together and leaves the supplier's account columns as they are;
// B_AtualizaCadFornClick runs either this statement or the account one, not both.
const char *const AtualizaPixFornecedor = R"(UPDATE KAVRO_MAT.FORNECEDOR
   SET TIPO_CHAVE = :tipo_chave,
       CHAVE_PIX = :chave_pix
 WHERE CODIGO_FORNECEDOR = :fornecedor)";

// The supplier's account columns are text: agency and account keep their
// leading zeros.
const char *const AtualizaContaFornecedor = R"(UPDATE KAVRO_MAT.FORNECEDOR
   SET CODIGO_BANCO = :codigo_banco,
       CODIGO_AGENCIA = :codigo_agencia,
       DIGITO_AGENCIA = :digito_agencia,
       CONTA_CORRENTE = :conta_corrente,
       DIGITO_CONTA_CORRENTE = :digito_conta_corrente
 WHERE CODIGO_FORNECEDOR = :fornecedor)";

const char *const ParametroPerifericos = R"(SELECT *
  FROM KAVRO_PCP.PARAMETRO_BALANCA
 WHERE CODIGO_EMPRESA = :codigo_empresa
   AND ESTACAO = :ESTACAO)";

const QString MsgBancoNaoLocalizado = S("Banco não Localizado! Por favor, verifique!");
const QString TituloPix = S(".:: Opção Não Disponível ::.");

// Accepts null, so callers can pass the result of a cast or of findChild directly. isVisible is
// also false when a container is hidden, so a control on a tab that is not showing does not
// qualify.
bool podeFocar(QWidget *w) { return w && w->isEnabled() && w->isVisible(); }

// Runs a handler when the focus leaves a radio group for a control outside it.
class SaidaDoGrupo : public QObject
{
public:
    // The group becomes the filter's parent, so Qt deletes the filter together with the group and
    // grupo_ stays valid for as long as the filter exists.
    SaidaDoGrupo(QWidget *Grupo, NotifyEvent Handler) : QObject(Grupo), grupo_(Grupo), handler_(std::move(Handler)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut) {
            // Qt has already moved its focus widget when FocusOut arrives, so this is the control
            // gaining the focus. Going from one option to another inside the group runs nothing;
            // going to an edit outside it, or out of the application (null), runs the handler.
            QWidget *destino = QApplication::focusWidget();
            if (!destino || !grupo_->isAncestorOf(destino))
                Application::RunHandler(grupo_, [this] { handler_(grupo_); });
        }
        // The event is only watched: returning false lets the option button process its own loss
        // of focus.
        return false;
    }

private:
    QWidget *grupo_;
    NotifyEvent handler_;
};

// One filter serves the whole group. It is installed on the children that exist at this moment, so
// call this after the group has its options; an option added later would not be watched.
void AoSairDoGrupo(QWidget *Grupo, NotifyEvent Handler)
{
    auto *filtro = new SaidaDoGrupo(Grupo, std::move(Handler));
    for (QWidget *b : Grupo->findChildren<QWidget *>())
        b->installEventFilter(filtro);
}

// Swallows every key a control receives.
class IgnoraTeclas : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true ends the event before the control sees it, Tab included. Mouse and focus
    // events give false and pass, so a combo with this filter can still be opened and chosen from
    // with the mouse.
    bool eventFilter(QObject *, QEvent *e) override
    {
        return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease || e->type() == QEvent::ShortcutOverride;
    }
};

QString bancoDoTexto(const QString &t) { return t.trimmed(); }

std::optional<QString> NomeBancoCadastrado(const QString &Codigo);

// The list query of one of the views, filtered by the paying bank.
Query *lista(QObject *dono, const char *nome, const char *sql)
{
    // The query is prepared but not opened: its parameter has no value yet. The bank lists are
    // opened by AbreListasModalidadeBanco, and the company query by AlvoJanela::EmpresaDoTitulo.
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->setObjectName(QString::fromLatin1(nome));
    q->SQL.SetText(S(sql));
    return q;
}

} // namespace

namespace {

// The tax panels by prefix: their fields and captions.
struct CampoTributo {
    // Coluna is the column of the row the editor is bound to and also ends the editor's object
    // name; Rotulo is the caption shown beside it.
    const char *Coluna, *Rotulo;
};
// Built once, at the first call. montaLeiaute reads it with at(), which throws for an unknown
// prefix, so a new tax panel in a bank's layout needs an entry here. A panel may hold several
// fields, as pnlFGTS does with three.
const std::map<QString, std::vector<CampoTributo>> &CamposTributo()
{
    static const std::map<QString, std::vector<CampoTributo>> c{
        {QStringLiteral("pnlDataExercicio"), {{"EXERCICIO", "Exercício"}}},
        {QStringLiteral("pnlParcelaTributo"), {{"NUMERO_PARCELA_NOTIFICACAO", "Número da Parcela / Notificação"}}},
        {QStringLiteral("pnlReceitaTributo"), {{"VALOR_RECEITA_BRUTA_ACUMULADA", "Valor Receita Bruta Acumulada"}}},
        {QStringLiteral("pnlValorOutrasEntidades"), {{"VALOR_OUTRAS_ENTIDADES", "Valor Outras Entidades"}}},
        {QStringLiteral("pnlIeTributo"), {{"INSCRICAO_ESTADUAL", "Inscrição Estadual / Cód. Município / N° Declaração"}}},
        {QStringLiteral("pnlDividaAtivaTributo"), {{"CODIGO_DIVIDA_ATIVA", "Código Dívida Ativa / N° Etiqueta"}}},
        {QStringLiteral("pnlTipoServicoTributo"), {{"FINALIDADE_DOC", "Tipo do Serviço / Tipo do Pagamento"}}},
        {QStringLiteral("pnlHonorario"), {{"VALOR_HONORARIO", "Valor Honorário"}}},
        {QStringLiteral("pnlCodigoPagamento"), {{"CODIGO_PARAMETRO_PAG_INSS", "Código Pagamento"}}},
        {QStringLiteral("pnlNumReferencia"), {{"NUMERO_REFERENCIA_TRIBUTO", "Nº Referência"}}},
        {QStringLiteral("pnlTipoDocumentoTrib"), {{"TIPO_DOCUMENTO", "Tipo de Documento"}}},
        {QStringLiteral("pnlFGTS"),
         {{"ID_FGTS", "Identificação do FGTS"},
          {"NUMERO_LACRE_CONECT_SOCIAL", "Lacre Conectividade Social"},
          {"DIGITO_LACRE_CONECT_SOCIAL", "Dígito"}}},
    };
    return c;
}

// Banco do Brasil's service types (FINALIDADE_DOC).
const QStringList TiposServicoBB{QStringLiteral("Pagamento Fornecedor"), QStringLiteral("Pagamento Salários"),
                                 QStringLiteral("Pagamentos Diversos")};
// Pairs with TiposServicoBB by position: "Pagamento Salários" is the second caption, so choosing
// it stores "30", the second code. Both lists must keep the same length and order.
const QStringList CodigosServicoBB{QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("98")};

// The page of a page control the widget sits on, and that control.
PageControl *controleDaPagina(const QWidget *w)
{
    // Qt's tab widget keeps its pages inside an internal stack, so a page's parent is the stack
    // and its grandparent the page control. A null widget, or one that is not a page, gives null,
    // and callers use that to tell pages from ordinary controls.
    return w && w->parentWidget() ? qobject_cast<PageControl *>(w->parentWidget()->parentWidget()) : nullptr;
}

// The window as the layout rules see it.
class AlvoJanela : public AlvoLeiaute
{
public:
    // Holds a plain reference to the window. The methods here create it as a local for one round
    // of rules, so it does not outlive the window; whatever must last between rounds is kept in
    // the window itself.
    explicit AlvoJanela(TF_Titulo_Pagar_Detalhe_Modalidade &J) : j_(J) {}

    // A missing column and a null value both read as an empty string, so a rule can ask for a
    // column without testing first whether the row has it.
    QString Valor(const QString &Coluna) const override
    {
        const Field *f = j_.MainTable->FindField(Coluna);
        return f && !f->IsNull() ? f->AsString() : QString();
    }
    // The counterpart of Valor: an empty string is stored as null, which Valor reads back as
    // empty. Unlike Valor, it goes through FieldByName, so the column is expected to exist.
    void Escreve(const QString &Coluna, const QString &Valor) override
    {
        Field &f = j_.MainTable->FieldByName(Coluna);
        if (Valor.isEmpty())
            f.Clear();
        else
            f.SetAsString(Valor);
    }
    bool Editando() const override
    {
        const DataSetState e = j_.MainTable->State();
        return e == DataSetState::Edit || e == DataSetState::Insert;
    }
    bool Inserindo() const override { return j_.MainTable->State() == DataSetState::Insert; }
    // Judges by the layout the window holds, not by a column of the row, so the answer follows the
    // paying bank as soon as DBEdit2Exit has read it. Surrounding spaces are ignored; the rest
    // must match exactly.
    bool Cnab240() const override { return j_.leiaute_pagfor.trimmed() == QLatin1String("CNAB 240"); }
    // Reads the title from the window that opened this one. With no such window, a closed dataset,
    // a missing column or a null value the result is empty, so the rules also work without a title
    // at hand.
    QString DoTitulo(const QString &Coluna) const override
    {
        DataSet *t = j_.Detalhe ? j_.Detalhe->MainTable : nullptr;
        const Field *f = t && t->Active() ? t->FindField(Coluna) : nullptr;
        return f && !f->IsNull() ? f->AsString() : QString();
    }
    // Looks the value up in the supplier's registry by the supplier code of the title, not from
    // the payment row, so it gives what is registered and not what was typed here.
    QString DoFornecedor(const QString &Coluna) override
    {
        const Variant v = RetornaValorCampo(QStringLiteral("KAVRO_MAT.FORNECEDOR"), Coluna, QStringLiteral("CODIGO_FORNECEDOR"),
                                            QString(), Variant(DoTitulo(QStringLiteral("CODIGO_FORNECEDOR"))));
        return v.isNull() ? QString() : v.toString();
    }
    bool Visivel(const QString &Controle) const override
    {
        // Shown on the page of the row's bank: the control and every
        // container up to that page, pages counting by their tabs.
        for (const QWidget *w = controle(Controle); w; w = w->parentWidget()) {
            // A page that is not the current one is hidden by Qt although its tab is available, so
            // pages are judged by their tab instead of isHidden. For a field on an inner page the
            // climb checks the field, the inner tab, the inner page control and lastly the bank's
            // tab in PageControl1, where it answers true.
            if (PageControl *pc = controleDaPagina(w)) {
                if (!pc->isTabVisible(pc->indexOf(const_cast<QWidget *>(w))))
                    return false;
                if (pc == j_.PageControl1)
                    return true;
                // Continues from the page control itself, so the isHidden test below applies to it
                // and the next step goes up to the bank's page, skipping Qt's internal stack.
                w = pc;
            }
            if (w->isHidden())
                return false;
        }
        // Reached when no control has the name, or when the climb ends without meeting
        // PageControl1; both count as not visible.
        return false;
    }
    void Mostra(const QString &Controle, bool Visivel) override
    {
        // A name that is not found is ignored, so one rule can list controls that some bank pages
        // do not have. Pages are shown and hidden by their tab, since the tab widget itself
        // manages the visibility of the page widgets.
        QWidget *w = controle(Controle);
        if (!w)
            return;
        if (PageControl *pc = controleDaPagina(w))
            pc->setTabVisible(pc->indexOf(w), Visivel);
        else
            w->setVisible(Visivel);
    }
    void Habilita(const QString &Controle, bool Habilitado) override
    {
        // "group/i": option i of a radio group.
        const qsizetype barra = Controle.indexOf(u'/');
        // The text before the slash names the group and the number after it is the zero-based
        // option: "grupo/2" turns the third option of "grupo" on or off and leaves the others
        // alone.
        if (barra > 0) {
            if (auto *r = qobject_cast<RadioGroup *>(controle(Controle.left(barra))))
                r->SetItemEnabled(Controle.mid(barra + 1).toInt(), Habilitado);
            return;
        }
        if (QWidget *w = controle(Controle))
            w->setEnabled(Habilitado);
    }
    void Legenda(const QString &Controle, const QString &Texto) override
    {
        // The same call serves pages and labels: a page gets the text on its tab, a label gets it
        // as its content, and another kind of control, or a name not found, is left alone.
        QWidget *w = controle(Controle);
        if (PageControl *pc = controleDaPagina(w))
            pc->setTabText(pc->indexOf(w), Texto);
        else if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(Texto);
    }
    void Ativa(const QString &Pagina) override
    {
        // A page whose tab is hidden is not activated. The rules that show the tab must therefore
        // have run first, as formaEscolhida does by adjusting the layout before opening the PIX
        // page.
        auto *t = qobject_cast<TabSheet *>(controle(Pagina));
        if (PageControl *pc = controleDaPagina(t))
            if (pc->isTabVisible(pc->indexOf(t)))
                pc->SetActivePage(t);
    }
    QString TextoExibido(const QString &Controle) const override
    {
        // Gives what is on the screen, from an edit or a combo, which can differ from the stored
        // value that Valor returns. Other kinds of control give an empty string.
        QWidget *w = controle(Controle);
        if (const auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        const auto *c = qobject_cast<QComboBox *>(w);
        return c ? c->currentText() : QString();
    }
    void Limita(const QString &Controle, int Maximo) override
    {
        // Qt cuts text that is already longer than the new limit, so lowering the limit on a
        // filled editor shortens what it shows.
        if (auto *e = qobject_cast<QLineEdit *>(controle(Controle)))
            e->setMaxLength(Maximo);
    }
    // The previous form lives in the window because this adapter is gone after each round of
    // rules. MostraTabBanco clears it whenever it chooses the page again.
    QString FormaAnterior() const override { return j_.V_ModalidadePagamento; }
    void GuardaFormaAnterior(const QString &Codigo) override { j_.V_ModalidadePagamento = Codigo; }
    // Locking against edits differs from Habilita: the control stays enabled and readable. Radio
    // groups have their own ReadOnly flag, and other controls go through HabilitaEdicaoCampo.
    void Edita(const QString &Controle, bool Editavel) override
    {
        QWidget *w = controle(Controle);
        if (auto *r = qobject_cast<DBRadioGroup *>(w))
            r->ReadOnly = !Editavel;
        else if (w)
            HabilitaEdicaoCampo(w, Editavel);
    }
    // Lets the layout rules start handlers of the window without knowing its controls. The bank is
    // read from the row at each call, and the control to act on is found through that bank's table
    // entry; when the bank has no such entry the action does nothing.
    void Executa(AcaoLeiaute Acao) override
    {
        const int banco = Valor(QStringLiteral("CODIGO_BANCO_MODALIDADE")).trimmed().toInt();
        switch (Acao) {
        case AcaoLeiaute::SaidaBancoCredito:
            // Passing the page's own editor makes the exit run as if the user had left that field,
            // with the bank's own variant, and not as a call that just shows the name.
            if (const PaginaBanco *p = PaginaDoBanco(banco, j_.leiaute_pagfor))
                j_.BancoFornecedorExit(controle(QString::fromLatin1(p->EditorBanco)));
            break;
        case AcaoLeiaute::SaidaBancoCobranca:
            if (const MembroCobranca *m = MembroCobrancaDoBanco(banco, Cnab240()))
                j_.BancoCobrancaExit(controle(QString::fromLatin1(m->Editor)));
            break;
        case AcaoLeiaute::CliqueTipoDoc: j_.AdrockRadioGroup2Click(nullptr); break;
        case AcaoLeiaute::SaidaFilialCitiBank: j_.dbeFilialCitiBankExit(nullptr); break;
        case AcaoLeiaute::LayoutContaPelaEscolha:
            if (const PaginaContasTributos *c = PaginaContasTributosDoBanco(banco)) {
                // Option 0 of the group gives "B" and another position gives "L". A page without
                // the group falls back to "B".
                const auto *r = qobject_cast<RadioGroup *>(controle(QString::fromLatin1(c->TipoLeiaute)));
                j_.SetaLayoutCtaTriComCodigoBarra(r && r->ItemIndex() != 0 ? QStringLiteral("L") : QStringLiteral("B"));
            }
            break;
        case AcaoLeiaute::FechaGrade: j_.Q_Grid->Close(); break;
        case AcaoLeiaute::LimpaCodigoBarras:
            if (const PaginaBoleto *b = PaginaBoletoDoBanco(banco, Cnab240()))
                if (auto *e = qobject_cast<QLineEdit *>(controle(QString::fromLatin1(b->CodigoBarra))))
                    e->clear();
            break;
        case AcaoLeiaute::CliqueTipoChaveBanrisul: j_.ckb_Banrisul_tipo_chave_pixClick(nullptr); break;
        case AcaoLeiaute::MontaGridCampoBoleto: j_.MontaGridCampoBoleto(); break;
        case AcaoLeiaute::LayoutContaComCodigoBarras: j_.SetaLayoutCtaTriComCodigoBarra(QStringLiteral("B")); break;
        }
    }
    // The query is closed and reopened with the title's company at each call. The values are
    // copied into the result, so they stay usable after the query is closed again; a company that
    // is not found gives nullopt.
    std::optional<EmpresaPagadora> EmpresaDoTitulo() override
    {
        Query &q = *j_.Q_EmpresaLocal;
        q.Close();
        q.ParamByName(QStringLiteral("codigo_empresa")).SetAsString(DoTitulo(QStringLiteral("CODIGO_EMPRESA_LOCAL")));
        q.Open();
        if (q.IsEmpty())
            return std::nullopt;
        return EmpresaPagadora{q.FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString(),
                               q.FieldByName(QStringLiteral("TIPO_PESSOA")).AsString(),
                               q.FieldByName(QStringLiteral("CGC")).AsString()};
    }

private:
    TF_Titulo_Pagar_Detalhe_Modalidade &j_;
    // Searches inside PageControl1 at any depth, so the paying-bank panel is out of the rules'
    // reach. findChild returns one match for a name, which is why controls repeated on several
    // pages carry a suffix.
    QWidget *controle(const QString &Nome) const { return j_.PageControl1->findChild<QWidget *>(Nome); }
};

} // namespace

// The order matters: the queries exist before the pages, because montaPagina hands
// Q_ModalidadePagFor to the lookup combos. Data controls are created with a null dataset and get
// the row's dataset later, when the window is shown. The handlers of the paying-bank panel are
// attached once the pages they switch between are in place.
TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Titulo_Pagar_Detalhe_Modalidade"));
    SetCaption(S("Modalidade de Pagamento"));
    B_AtualizaCadForn = AddButton(QStringLiteral("B_AtualizaCadForn"), S("&Atualizar Fornecedor"),
                                  S("Atualizar dados de conta corrente no cadastro do fornecedor"));
    B_AtualizaCadForn->resize(130, B_AtualizaCadForn->height());
    B_Leitor = AddButton(QStringLiteral("B_Leitor"), S("&Leitor"),
                         S("Possibilita configurar o Dispositivo Óptico (Leitor CodBar)"));
    B_Leitor->OnClick = [this](QObject *s) { B_LeitorClick(s); };

    // The slips' field grid and the serial bar-code reader (9600 baud, 8 data
    // bits, one stop bit, no parity, hardware handshake until a stored row
    // says otherwise; one line a packet).
    Q_Grid = new MemTable(this);
    Q_Grid->setObjectName(QStringLiteral("Q_Grid"));
    for (const char *c : {"DESCRICAO_CAMPO", "VALOR_CAMPO", "NOME_CAMPO"})
        Q_Grid->AddField(QString::fromLatin1(c), FieldType::String, 100);
    // The grid accepts rows only while montandoGrade_ is set. Outside that time an insert is
    // cancelled by the silent Abort, so moving past the last row cannot add an empty field to the
    // slip.
    Q_Grid->BeforeInsert += [this](DataSet &) {
        if (!montandoGrade_)
            throw Abort();
    };
    // Runs on both sides of a move and after a post, so the row being left, the row arrived at and
    // a value just stored are all handled.
    Q_Grid->BeforeScroll += [this](DataSet &) { SetaValorCampoBoleto(false); };
    Q_Grid->AfterScroll += [this](DataSet &) { SetaValorCampoBoleto(false); };
    Q_Grid->AfterPost += [this](DataSet &) { SetaValorCampoBoleto(false); };
    Q_ParametroPerifericos = lista(this, "Q_ParametroPerifericos", ParametroPerifericos);
    ComPortLeitor = new SerialPort(this);
    ComPortLeitor->setObjectName(QStringLiteral("ComPortLeitor"));
    ComPortLeitor->Settings.baudRate = 9600;
    ComPortLeitor->Settings.dataBits = 8;
    ComPortLeitor->Settings.flowControl = SerialSettings::FlowControl::Hardware;
    ComPortLeitor->SetFraming(QByteArray(), QByteArray("\r\n"));
    // The packet is captured by reference, which relies on RunHandler calling the lambda before it
    // returns.
    ComPortLeitor->OnPacket = [this](const QString &p) {
        Application::RunHandler(this, [&] { ComDataPacketLeitorPacket(p); });
    };
    ComPortLeitor->AfterOpen = [this] { mostraLeitor(true); };
    ComPortLeitor->AfterClose = [this] { mostraLeitor(false); };

    // The lookup combos take their code from MODALIDADE_PAGAMENTO and their caption from
    // DESCRICAO_MODALIDADE, so these two names must agree with the ones montaPagina passes to
    // them.
    Q_ModalidadePagFor = lista(this, "Q_ModalidadePagFor", R"(SELECT MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, TIPO,
       EVIAR_OBSERVACAO
  FROM KAVRO_FIN.V_DESCRICAO_MODALIDADE_PAGTO
 WHERE CODIGO_BANCO = :codigo_banco
 ORDER BY DESCRICAO_MODALIDADE)");
    Q_FinalidadeDocPagto = lista(this, "Q_FinalidadeDocPagto", R"(SELECT FINALIDADE_DOC, DESCRICAO
  FROM KAVRO_FIN.V_FINALIDADE_DOC_PAGTO
 WHERE CODIGO_BANCO = :codigo_banco)");
    Q_CompTipoServicoPagto = lista(this, "Q_CompTipoServicoPagto", R"(SELECT COMP_TIPO_SERVICO, DESCRICAO
  FROM KAVRO_FIN.V_COMP_TIPO_SERVICO_PAGTO
 WHERE CODIGO_BANCO = :codigo_banco)");
    Q_FinalidadeTedPagto = lista(this, "Q_FinalidadeTedPagto", R"(SELECT FINALIDADE_TED, DESCRICAO
  FROM KAVRO_FIN.V_FINALIDADE_TED_PAGTO
 WHERE CODIGO_BANCO = :codigo_banco)");

    // Read through AlvoJanela::EmpresaDoTitulo, which sets the company and opens the query; the
    // three columns become the fields of EmpresaPagadora.
    Q_EmpresaLocal = lista(this, "Q_EmpresaLocal", R"(SELECT E.CGC, E.RAZAO_SOCIAL, E.TIPO_PESSOA
  FROM KAVRO_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :codigo_empresa)");

    // --- The paying bank ---
    PanelBanco = new Panel(Client(), QStringLiteral("PanelBanco"));
    Client()->AddRow(PanelBanco);
    DBEdit2 = Codigo(PanelBanco, S("DBEdit2"), S("Banco"), S("CODIGO_BANCO_MODALIDADE"), S("BANCO_MODALIDADE"));
    // The description edit was created under a name derived from the code's editor. It has to be
    // found by that name before it is renamed, because afterwards the old name no longer finds it.
    DBText1 = PanelBanco->findChild<DBEdit *>(QStringLiteral("DBEdit2_Descricao"));
    DBText1->setObjectName(QStringLiteral("DBText1"));
    SpeedButton6 = BotaoDePesquisa(DBEdit2);
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    SpeedButton6->SetHint(S("Pesquisa Banco"));
    SpeedButton7 = new SpeedButton(PanelBanco, QStringLiteral("SpeedButton7"), S("+"), S("Cadastrar Bancos"));
    PanelBanco->AddRow(SpeedButton7);

    SQL_FilialCitiBank = SqlFiliaisCitiBank();

    // --- One page per paying bank and layout ---
    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    // The handlers attached by montaPagina keep a reference to the table entry, and paginaDaLinha
    // compares its address. The entries must therefore outlive the window and be the same objects
    // PaginaDoBanco returns, not copies.
    for (const PaginaBanco &p : PaginasBanco())
        montaPagina(p);
    ligaCodigosPagamentoInss();

    DBEdit2->OnExit = [this](QObject *s) { DBEdit2Exit(s); };
    SpeedButton6->OnClick = [this](QObject *s) { SpeedButton6Click(s); };
    SpeedButton7->OnClick = [this](QObject *s) { CadastraBancos(s); };
    B_AtualizaCadForn->OnClick = [this](QObject *s) { B_AtualizaCadFornClick(s); };
}

// Builds one bank's page from its table entry: form of posting, value, payee, the payee's account
// and the extras of some banks. The entry's suffix ends the names of the repeated controls, so the
// same field can exist on many pages. The account is placed last, because its container depends on
// whether the bank has inner pages.
void TF_Titulo_Pagar_Detalhe_Modalidade::montaPagina(const PaginaBanco &P)
{
    TabSheet *t = PageControl1->AddSheet(QString::fromLatin1(P.Pagina), S(P.Rotulo));
    paginas_[QString::fromLatin1(P.Pagina)] = t;
    const QString suf = QString::fromLatin1(P.Sufixo);
    const auto nome = [&](const char *prefixo) { return QString::fromLatin1(prefixo) + suf; };

    // The form of posting: a fixed list bound to the caption, whose change
    // stores the code; or the bank's rows of the view bound to the code,
    // whose change stores the caption.
    QWidget *lancamento;
    if (!P.Formas.empty()) {
        QStringList itens;
        for (const FormaLancamento &f : P.Formas)
            itens << S(f.Descricao);
        auto *c = new DBComboBox(t, QString::fromLatin1(P.Lancamento), itens, nullptr, QStringLiteral("DESCRICAO_MODALIDADE"));
        // The combos of the fixed-list pages are bound to the same column, so showing a row can
        // also change a combo on another bank's page. paginaDaLinha lets just the page of the
        // row's own bank write the code.
        c->OnChange = [this, &P, c](QObject *) {
            if (!paginaDaLinha(P))
                return;
            const QString codigo = CodigoDaForma(P, c->Text());
            Field &f = linha().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO"));
            // A caption outside the bank's list gives an empty code and writes nothing, and a code
            // equal to the stored one is not written again, so displaying a row leaves the field
            // untouched.
            if (!codigo.isEmpty() && f.AsString() != codigo)
                f.SetAsString(codigo);
        };
        // The lists with layout rules answer the user's choice only.
        const auto escolha = [this, c](void (TF_Titulo_Pagar_Detalhe_Modalidade::*h)(QObject *)) {
            // Qt emits activated when the user picks an item and not when code or a bound row
            // moves the combo, so loading a row does not start the form's side effects. The method
            // pointer lets one helper serve both handlers below.
            connect(c, &QComboBox::activated, this, [this, c, h](int) { Application::RunHandler(c, [&] { (this->*h)(c); }); });
        };
        // Banks 1 and 33 have handlers of their own. Other banks with layout rules go to
        // formaEscolhida, which receives the position as well as the code. The pages requiring
        // another layout are left out here, since they may be combo pages, wired just below.
        if (P.Banco == 1)
            escolha(&TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoChange);
        else if (P.Banco == 33)
            escolha(&TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoSantanderChange);
        else if (LeiauteDoBanco(P.Banco, P.Exige == PaginaBanco::Leiaute::Cnab240) && P.Exige != PaginaBanco::Leiaute::OutroLeiaute)
            connect(c, &QComboBox::activated, this, [this, &P, c](int i) {
                Application::RunHandler(c, [&] { formaEscolhida(P, i, CodigoDaForma(P, c->Text())); });
            });
        if (P.Banco == 399 || (P.Banco == 237 && P.Exige == PaginaBanco::Leiaute::OutroLeiaute)) {
            // The reference is to the shared page description, not to a copy: ComboEscolhido
            // compares its address with the page of the current row.
            const PaginaDeCombo &pc = P.Banco == 399 ? PaginaHsbc() : PaginaBradescoArquivo();
            connect(c, &QComboBox::activated, this, [this, c, &pc](int) { Application::RunHandler(c, [&] { ComboEscolhido(pc); }); });
            // These combos change by the mouse only.
            c->installEventFilter(new IgnoraTeclas(c));
        }
        lancamento = c;
    } else {
        auto *c = new DBLookupComboBox(t, QString::fromLatin1(P.Lancamento), nullptr, QStringLiteral("MODALIDADE_PAGAMENTO"),
                                       Q_ModalidadePagFor, QStringLiteral("MODALIDADE_PAGAMENTO"),
                                       QStringLiteral("DESCRICAO_MODALIDADE"));
        // The reverse of the fixed lists: the combo is bound to the code, and this copies the
        // caption into the row. An empty text, as when the code is not in the opened list, leaves
        // the stored caption alone.
        c->OnChange = [this, &P, c](QObject *) {
            if (!paginaDaLinha(P))
                return;
            Field &f = linha().FieldByName(QStringLiteral("DESCRICAO_MODALIDADE"));
            if (!c->Text().isEmpty() && f.AsString() != c->Text())
                f.SetAsString(c->Text());
        };
        lancamento = c;
    }
    t->AddRow(S("Forma de Lançamento"), lancamento);
    Campo<DBCurrencyEdit>(t, nome("dbValor"), S("Valor"), S("VALOR"));

    // The payee.
    auto *favorecido = new Panel(t, nome("pnlFavorecido"));
    t->AddRow(favorecido);
    DBEdit *razao = Campo(favorecido, nome("dbRazaoFavorecido"), S("Favorecido"), S("RAZAO_SOCIAL_FAVORECIDO"));
    auto *dados = new Panel(favorecido, nome("pnlDadosFavorecido"));
    favorecido->AddRow(dados);
    auto *tipo = new DBRadioGroup(dados, nome("rgTipoPessoa"), S("Tipo Pessoa"), {S("Física"), S("Jurídica")}, nullptr,
                                  QStringLiteral("TIPO_PESSOA_FAVORECIDO"), {S("F"), S("J")});
    dados->AddRow(tipo);
    DBEdit *documento = Campo(dados, nome("dbCnpjFavorecido"), S("CPF/CNPJ"), S("CNPJ_CPF_FAVORECIDO"));
    // Where the product names the payee by hand, a name makes it a person.
    const bool nomeDefinePessoa = P.Banco == 41 || P.Banco == 422 || P.Banco == 637 || P.Banco == 399 ||
                                  (P.Banco == 237 && P.Exige == PaginaBanco::Leiaute::OutroLeiaute);
    if (nomeDefinePessoa)
        razao->OnExit = [this](QObject *s) { NomeFavorecidoExit(s); };

    // The payee's account: on the credit page where the bank has inner pages.
    Panel *destino = t;
    // The two combo pages are tested before the layout table. Each builder returns the credit
    // page, where the payee's account belongs; a bank found in neither gets the account directly
    // on its own page.
    if (P.Banco == 399)
        destino = montaPaginaCombo(t, PaginaHsbc());
    else if (P.Banco == 237 && P.Exige == PaginaBanco::Leiaute::OutroLeiaute)
        destino = montaPaginaCombo(t, PaginaBradescoArquivo());
    else if (const LeiauteBanco *l = LeiauteDoBanco(P.Banco, P.Exige == PaginaBanco::Leiaute::Cnab240))
        destino = montaLeiaute(t, P, *l);
    auto *conta = new Panel(destino, nome("pnlContaFavorecido"));
    destino->AddRow(conta);
    DBEdit *banco = Codigo(conta, QString::fromLatin1(P.EditorBanco), S("Banco"), S("CODIGO_BANCO_FORNECEDOR"), S("BANCO_CREDITO"));
    SpeedButton *pesquisa = BotaoDePesquisa(banco);
    pesquisa->setObjectName(QString::fromLatin1(P.PesquisaBanco));
    // The editor is passed on instead of the button, because the exit that follows reads the typed
    // text and returns the focus through its sender.
    pesquisa->OnClick = [this, banco](QObject *) { PesquisaBancoFornecedor(banco); };
    banco->OnExit = [this](QObject *s) { BancoFornecedorExit(s); };
    auto *agencia = new DBEdit(conta, nome("dbAgForn"), nullptr, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"));
    auto *digitoAgencia = new DBEdit(conta, nome("dbDigAgForn"), nullptr, QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"));
    auto *numero = new DBEdit(conta, nome("dbCcForn"), nullptr, QStringLiteral("CONTA_CORRENTE_FORNECEDOR"));
    auto *digitoConta = new DBEdit(conta, nome("dbDigCcForn"), nullptr, QStringLiteral("DIGITO_CONTA_FORNECEDOR"));
    conta->AddRow(S("Agência"), Linha(conta, {agencia, digitoAgencia}));
    conta->AddRow(S("Conta Corrente"), Linha(conta, {numero, digitoConta}));
    // Collected over all bank pages so that aplicaTravas can lock or release the payee's fields
    // together, whichever page is showing.
    camposFavorecido_ << razao << documento << banco << agencia << digitoAgencia << numero << digitoConta;
    // The names these pages' handlers know their controls by.
    const std::vector<std::pair<QWidget *, const char *>> nomes =
        P.Banco == 399 ? std::vector<std::pair<QWidget *, const char *>>{{t->findChild<QWidget *>(nome("dbValor")), "DBEdit3"},
                                                                         {razao, "DBEdit4"},
                                                                         {documento, "DBEdit5"},
                                                                         {tipo, "AdrockDBRadioGroup4"},
                                                                         {agencia, "DBEdit7"},
                                                                         {digitoAgencia, "DBEdit9"},
                                                                         {numero, "DBEdit8"},
                                                                         {digitoConta, "DBEdit10"}}
        : P.Banco == 237 && P.Exige == PaginaBanco::Leiaute::OutroLeiaute
            ? std::vector<std::pair<QWidget *, const char *>>{{t->findChild<QWidget *>(nome("dbValor")), "DBEdit1"},
                                                              {razao, "DBEdit32"},
                                                              {documento, "DBEdit33"},
                                                              {tipo, "AdrockDBRadioGroup2"}}
        : P.Banco == 41 ? std::vector<std::pair<QWidget *, const char *>>{{favorecido, "PnlBanrisulFavorecido"},
                                                                          {agencia, "edtBanrisulAgenciaFornecedor"},
                                                                          {digitoAgencia, "edtBanrisulDigitoAgenciaFornecedor"},
                                                                          {numero, "edtBanrisulContaCorrenteFornecedor"},
                                                                          {digitoConta, "edtBanrisulDigitoContaCorrenteFornecedor"}}
        : P.Banco == 422 ? std::vector<std::pair<QWidget *, const char *>>{{favorecido, "PnlSafraFavorecido"},
                                                                           {agencia, "edtSafraAgenciaFornecedor"},
                                                                           {digitoAgencia, "edtSafraDigitoAgenciaFornecedor"},
                                                                           {numero, "edtSafraContaCorrenteFornecedor"},
                                                                           {digitoConta, "edtSafraDigitoContaCorrenteFornecedor"}}
        : P.Banco == 637 ? std::vector<std::pair<QWidget *, const char *>>{{favorecido, "pnlSofisaFavorecido"}}
        : P.Banco == 756 ? std::vector<std::pair<QWidget *, const char *>>{{favorecido, "PnlFavorecidoSicoob"},
                                                                           {dados, "PnlFavorecidoCPF_CNPJSicoob"}}
                         : std::vector<std::pair<QWidget *, const char *>>{};
    // Renaming comes after the controls are built and dbValor has been found by its generated
    // name. From here on these controls answer to the new names, so a search by prefix and suffix
    // no longer finds them; banks without a list keep the generated names.
    for (const auto &[w, n] : nomes)
        w->setObjectName(QString::fromLatin1(n));
    if (P.Banco == 399) {
        // Leaving the document number or the person type proposes the service code on this page;
        // FinalidadeHsbcExit writes it while the field is still empty.
        documento->OnExit = [this](QObject *s) { FinalidadeHsbcExit(s); };
        AoSairDoGrupo(tipo, [this](QObject *s) { FinalidadeHsbcExit(s); });
    }
    pesquisasBancoFornecedor_ << pesquisa;
    tiposPessoa_ << tipo;

    if (P.Banco == 745) {
        auto *filial = new Panel(destino, QStringLiteral("pnlFilialCCCtb"));
        destino->AddRow(filial);
        auto *codigo = new DBEdit(filial, QStringLiteral("dbeFilialCitiBank"), nullptr, QStringLiteral("CODIGO_FILIAL"));
        auto *botao = new SpeedButton(filial, QStringLiteral("psqFilialCitiBank"), QStringLiteral("..."), S("Pesquisa Filial"));
        auto *nomeFilial = new Label(filial, QStringLiteral("lblFilialCitiBank"), QString());
        filial->AddRow(S("Código Filial"), Linha(filial, {codigo, botao, nomeFilial}));
        // F3 in the code editor does the same as the search button beside it.
        LigaTeclaF3(codigo, botao);
        codigo->OnExit = [this](QObject *s) { dbeFilialCitiBankExit(s); };
        botao->OnClick = [this](QObject *s) { psqFilialCitiBankClick(s); };
    }
    if (P.Banco == 41) {
        // The options' order is relied on elsewhere: Grava reads index 2 as PIX. The stored codes
        // pair by position, so DOC is "700", TED "018" and PIX "009".
        rgpBanrisulCamaraCompensacao =
            new DBRadioGroup(destino, QStringLiteral("rgpBanrisulCamaraCompensacao"), S("Câmara de Compensação"),
                             {S("DOC"), S("TED"), S("PIX")}, nullptr, QStringLiteral("CODIGO_COMPENSACAO"),
                             {S("700"), S("018"), S("009")});
        destino->AddRow(rgpBanrisulCamaraCompensacao);
        pnlBanrisulPix = new Panel(destino, QStringLiteral("pnlBanrisulPix"));
        destino->AddRow(pnlBanrisulPix);
        // The order counts here too: Grava demands a key for indexes 0 to 3 and lets index 4, bank
        // data ("05"), pass without one. A new option must not shift that last position.
        ckb_Banrisul_tipo_chave_pix =
            new DBRadioGroup(pnlBanrisulPix, QStringLiteral("ckb_Banrisul_tipo_chave_pix"), S("Tipo PIX"),
                             {S("Telefone"), S("E-mail"), S("CPF/CNPJ"), S("Chave Aleatória"), S("Dados Bancários")},
                             nullptr, QStringLiteral("TIPO_CHAVE"), {S("01"), S("02"), S("03"), S("04"), S("05")});
        pnlBanrisulPix->AddRow(ckb_Banrisul_tipo_chave_pix);
        edt_Banrisul_chave_pix = Campo(pnlBanrisulPix, S("edt_Banrisul_chave_pix"), S("Chave PIX"), S("CHAVE_PIX"));
        montaPix(pnlBanrisulPix, 41);
        rgpBanrisulCamaraCompensacao->OnClick = [this](QObject *s) { rgpBanrisulCamaraCompensacaoClick(s); };
        ckb_Banrisul_tipo_chave_pix->OnClick = [this](QObject *s) { ckb_Banrisul_tipo_chave_pixClick(s); };
    }
}

// True while the row is being edited and the given entry is the one for the row's bank and layout.
// The comparison is by address, so a bank with two layouts counts just for the page of the layout
// in force; a bank code that is not a number matches no page.
bool TF_Titulo_Pagar_Detalhe_Modalidade::paginaDaLinha(const PaginaBanco &P) const
{
    if (!editando())
        return false;
    bool ok = false;
    const int banco = MainTable->FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).AsString().toInt(&ok);
    return ok && PaginaDoBanco(banco, leiaute_pagfor) == &P;
}

TabSheet *TF_Titulo_Pagar_Detalhe_Modalidade::Pagina(const QString &Nome) const
{
    // An unknown name gives null instead of adding an empty entry, as the map's index operator
    // would.
    const auto it = paginas_.find(Nome);
    return it == paginas_.end() ? nullptr : it->second;
}

// Gives the handlers a row they can use without a null test: with no dataset attached it raises a
// readable error. Code that may run before a row is attached tests MainTable itself first.
DataSet &TF_Titulo_Pagar_Detalhe_Modalidade::linha() const
{
    if (!MainTable)
        throw Exception(S("Modalidade de pagamento não informada"));
    return *MainTable;
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::editando() const
{
    return MainTable && (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert);
}

// The mode is decided by the list window behind the title's detail window. If either link is
// missing, the normal mode applies.
bool TF_Titulo_Pagar_Detalhe_Modalidade::devolucao() const
{
    return Detalhe && Detalhe->Lista && Detalhe->Lista->utiliza_devolucao == 1;
}

// Writes into the current row and does not change its state: the callers here test editando first
// or put the dataset into edit themselves.
void TF_Titulo_Pagar_Detalhe_Modalidade::escreve(const char *Coluna, const Variant &Valor)
{
    linha().FieldByName(QString::fromLatin1(Coluna)).SetValue(Valor);
}

// --- Showing ------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow(QObject *Sender)
{
    // The returns mode shows the window on the row without the framework's
    // openings: its controls are bound here.
    if (MainTable)
        VinculaControles(nullptr);
    FirstTabField = DBEdit2;
    B_Novo->SetEnabled(!devolucao());
    Novo1->SetEnabled(!devolucao());
    // An existing row brings the layout it was stored with. For a new row DBEdit2Exit reads the
    // layout from the paying bank when its code is left.
    if (MainTable && MainTable->State() == DataSetState::Edit)
        leiaute_pagfor = MainTable->FieldByName(QStringLiteral("LEIAUTE_PAGFOR")).AsString();
    if (QWidget *pagador = componente("pnlPagadorItau"))
        pagador->hide();
    // Must follow the assignment of leiaute_pagfor, because the page is chosen by bank and layout
    // together. It also comes before the base class shows the form, so the right page is already
    // up.
    MostraTabBanco();
    try {
        TF_DetailGrid2::FormShow(Sender);
    } catch (...) {
        // A first field that cannot take the focus is no reason not to show.
    }
    // Slip fields left from an earlier showing must not appear beside the new row; the grid stays
    // closed until it is built again.
    Q_Grid->Close();
    if (!MainTable)
        return;
    // The file-transfer credit page's editor shows the payee's bank whatever
    // page is visible; leaving it names that bank (not for a PIX row, whose
    // account is cleared below).
    const QString forma = MainTable->FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString();
    if (forma != QLatin1String("45") && forma != QLatin1String("47"))
        if (auto *credito = componente<QLineEdit>("DBEdit19"); credito && !credito->text().isEmpty())
            DBEdit19Exit();
    // The typed codes and their layout choices start afresh (the Banrisul,
    // Safra and Sofisa pages and Sicoob's code keep theirs).
    for (const PaginaBoleto &p : PaginasBoleto()) {
        const bool mantem = p.Banco == 41 || p.Banco == 422 || p.Banco == 637;
        if (auto *e = componente<QLineEdit>(p.CodigoBarra); e && !mantem && p.Banco != 756)
            e->clear();
        if (auto *r = componente<RadioGroup>(p.TipoLeiaute); r && !mantem)
            r->SetItemIndex(0);
    }
    for (const PaginaContasTributos &c : PaginasContasTributos())
        if (auto *r = componente<RadioGroup>(c.TipoLeiaute); r && (c.Banco == 33 || c.Banco == 237 || c.Banco == 756))
            r->SetItemIndex(0);
    // The order of these two calls matters. A new row first receives the supplier's registered
    // account in its empty fields, and limpaContaPix then removes it when the form is PIX. The
    // other way round, a new row with form "45" would end up with an account again.
    contaDoFornecedor();
    limpaContaPix();
    if (auto *obs = PageControl1->findChild<QLineEdit *>(QStringLiteral("edtObservacaoPagFor"))) {
        const Field *f = Detalhe && Detalhe->MainTable ? Detalhe->MainTable->FindField(QStringLiteral("OBSERVACAO_PAGFOR")) : nullptr;
        obs->setText(f ? f->AsString() : QString());
    }
    if (const PaginaDeCombo *pc = paginaDeComboDaLinha()) {
        // The false marks that the row is being shown; ComboEscolhido passes true when the user
        // picks a form.
        AlvoJanela a(*this);
        AplicaEntrada(a, *pc, false);
    }
    // Runs before the layout is adjusted, the same order dbFormaLancamentoChange uses, so the
    // adjustment sees the values this step sets.
    DefineModalidadeBancoBrasil();
    AjustaLeiauteModalidade();
    DataSet *titulo = Detalhe ? Detalhe->MainTable : nullptr;
    const double favorecido = titulo ? titulo->FieldByName(QStringLiteral("CODIGO_FAVORECIDO")).AsFloat() : 0;
    // The supplier's registry can be updated from here when the title has no separate payee (code
    // 0). aplicaTravas runs later and can still disable the button for a closed entry invoice.
    B_AtualizaCadForn->SetEnabled(favorecido == 0);
    ConectaLeitorCodBar();
    aplicaTravas();
    // Remembers the payee's bank as it is once the row is fully shown. BancoCobrancaExit hands it
    // to the collection rules and keeps the value they give back.
    NovoCodBanco = MainTable->FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).Value();
}

// Shows the tab of the row's bank and layout and hides the others. With a closed dataset, or a
// bank code that is empty or not a number, no entry is chosen and all tabs are hidden. The layout
// rules run at the end, on the page just chosen.
void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco()
{
    const bool aberta = MainTable && MainTable->Active();
    const PaginaBanco *escolhida = nullptr;
    if (aberta) {
        bool ok = false;
        const int banco = MainTable->FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).AsString().toInt(&ok);
        if (ok)
            escolhida = PaginaDoBanco(banco, leiaute_pagfor);
    }
    for (const PaginaBanco &p : PaginasBanco()) {
        TabSheet *t = Pagina(QString::fromLatin1(p.Pagina));
        PageControl1->setTabVisible(PageControl1->indexOf(t), &p == escolhida);
    }
    if (escolhida)
        PageControl1->SetActivePage(Pagina(QString::fromLatin1(escolhida->Pagina)));
    // The form remembered from the former page means nothing to the new one, so the layout rules
    // start without a previous form.
    V_ModalidadePagamento.clear();
    // Banks with a fixed list of forms need no view rows, so the four lists are opened just for
    // the banks that take their forms from the database.
    if (escolhida && escolhida->Formas.empty())
        AbreListasModalidadeBanco();
    AjustaLeiauteModalidade();
}

// Reopens the four lists for the row's paying bank; they share the parameter name codigo_banco.
// The combos are reloaded after that, since they would otherwise go on showing the former bank's
// rows.
void TF_Titulo_Pagar_Detalhe_Modalidade::AbreListasModalidadeBanco()
{
    const Variant banco = linha().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).Value();
    for (Query *q : {Q_ModalidadePagFor, Q_FinalidadeDocPagto, Q_CompTipoServicoPagto, Q_FinalidadeTedPagto}) {
        q->Close();
        q->ParamByName(QStringLiteral("codigo_banco")).SetValue(banco);
        q->Open();
    }
    for (DBLookupComboBox *c : PageControl1->findChildren<DBLookupComboBox *>())
        c->Reload();
}

// Fills a new row with the account registered for the title's supplier. Columns that already hold
// something are kept, so a typed agency survives while an empty account number is looked up; rows
// being edited are not touched.
void TF_Titulo_Pagar_Detalhe_Modalidade::contaDoFornecedor()
{
    if (MainTable->State() != DataSetState::Insert || !Detalhe || !Detalhe->MainTable)
        return;
    const Variant fornecedor = Detalhe->MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value();
    const struct {
        const char *linha, *fornecedor;
    } colunas[] = {{"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO"},
                   {"CONTA_CORRENTE_FORNECEDOR", "CONTA_CORRENTE"},
                   {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_CORRENTE"},
                   {"CODIGO_AGENCIA_FORNECEDOR", "CODIGO_AGENCIA"},
                   {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA"}};
    for (const auto &c : colunas) {
        Field &f = MainTable->FieldByName(QString::fromLatin1(c.linha));
        if (!f.IsNull() && !f.AsString().isEmpty())
            continue;
        try {
            f.SetValue(RetornaValorCampo(QStringLiteral("KAVRO_MAT.FORNECEDOR"), QString::fromLatin1(c.fornecedor),
                                         QStringLiteral("CODIGO_FORNECEDOR"), QString(), fornecedor));
        } catch (const Exception &) {
            // One column the supplier cannot give leaves the others to try.
        }
    }
}

// Keeps PIX rows from carrying data of another kind. Form "45" (by key) loses the account and the
// QR code; form "47" (by QR code) loses the account and the key with its type, and this one just
// in an existing row. Other forms, and rows not being edited, stay as they are.
void TF_Titulo_Pagar_Detalhe_Modalidade::limpaContaPix()
{
    const QString forma = MainTable->FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString();
    const bool chave = forma == QLatin1String("45");
    const bool qrcode = forma == QLatin1String("47") && MainTable->State() == DataSetState::Edit;
    if ((!chave && !qrcode) || !editando())
        return;
    for (const char *c : {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                          "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"})
        MainTable->FieldByName(QString::fromLatin1(c)).Clear();
    if (chave)
        MainTable->FieldByName(QStringLiteral("PIX_QRCODE")).Clear();
    else
        for (const char *c : {"TIPO_CHAVE", "CHAVE_PIX"})
            MainTable->FieldByName(QString::fromLatin1(c)).Clear();
}

// Releases everything first and then locks by two independent conditions, because the window can
// be shown again for another title. The closed invoice disables controls outright, while a
// registered payee makes its data read-only but still readable.
void TF_Titulo_Pagar_Detalhe_Modalidade::aplicaTravas()
{
    // What a former showing locked is given back first.
    HabilitaEdicaoControles(PageControl1, true);
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit2, SpeedButton6, SpeedButton7, B_Grava, B_Leitor})
        w->setEnabled(true);
    Grava1->SetEnabled(true);
    for (QWidget *w : camposFavorecido_)
        HabilitaEdicaoCampo(w, true);
    for (QWidget *w : pesquisasBancoFornecedor_)
        w->setEnabled(true);
    for (DBRadioGroup *r : tiposPessoa_)
        r->ReadOnly = false;
    // The release above also opened the description edits, which just display the name belonging
    // to a code, so they are locked again by their name ending.
    for (QLineEdit *e : PageControl1->findChildren<QLineEdit *>())
        if (e->objectName().endsWith(QLatin1String("_Descricao")))
            HabilitaEdicaoCampo(e, false);

    // With the entry invoice closed nothing on the pages may change, and saving, adding a row and
    // updating the supplier are switched off in both the buttons and the menu items.
    if (Detalhe && Detalhe->v_nota_entrada_fechado) {
        HabilitaControles(PageControl1, false);
        for (QWidget *w : std::initializer_list<QWidget *>{DBEdit2, SpeedButton6, SpeedButton7, B_Novo, B_Grava,
                                                            B_AtualizaCadForn, B_Leitor})
            w->setEnabled(false);
        Novo1->SetEnabled(false);
        Grava1->SetEnabled(false);
    }
    DataSet *titulo = Detalhe ? Detalhe->MainTable : nullptr;
    // Kept in a member because DBEdit2Exit needs it later: while the payee is locked, changing the
    // paying bank must not replace the payee's bank.
    favorecidoTravado_ = titulo && titulo->FieldByName(QStringLiteral("CODIGO_FAVORECIDO")).AsFloat() > 0;
    if (favorecidoTravado_) {
        for (QWidget *w : pesquisasBancoFornecedor_)
            w->setEnabled(false);
        for (QWidget *w : camposFavorecido_)
            HabilitaEdicaoCampo(w, false);
        for (DBRadioGroup *r : tiposPessoa_)
            r->ReadOnly = true;
    }
}

// --- The paying bank ------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit(QObject *)
{
    if (!MainTable)
        return;
    const Field &codigo = linha().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE"));
    // An empty or zero code is accepted without a message: the pages are hidden and the user can
    // leave the field.
    if (codigo.IsNull() || codigo.AsFloat() == 0) {
        MostraTabBanco();
        return;
    }
    if (editando()) {
        const Variant proposto = bancoFornecedorProposto();
        if (!proposto.isNull()) {
            Field &banco = linha().FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
            // In an existing row the proposal replaces the payee's bank; in a new row it fills
            // just an empty one. A new row with "341" typed keeps it, and a locked payee keeps its
            // bank in both cases.
            const bool vazio = banco.IsNull() || banco.AsString().isEmpty();
            if (!favorecidoTravado_ && (linha().State() == DataSetState::Edit || vazio))
                banco.SetValue(proposto);
            // Without a sender the bank's name is refreshed from the stored code, and the focus is
            // not moved to an editor.
            BancoFornecedorExit(nullptr);
        }
    }
    Query b(QStringLiteral("Data_Base"));
    // A bank without electronic payment yields no row here, so it is treated like a code that does
    // not exist. The name is read as field 0 and the layout as field 1, which ties the code below
    // to the column order of the select.
    b.SQL.SetText(S(BancoModalidade));
    b.ParamByName(QStringLiteral("banco")).SetValue(codigo.Value());
    b.Open();
    if (editando())
        escreve("BANCO_MODALIDADE", b.IsEmpty() ? Variant() : b.Fields(0).Value());
    leiaute_pagfor = b.IsEmpty() ? QString() : b.Fields(1).AsString();
    // Without a layout no page can be chosen. The pages are hidden, the focus returns to the code,
    // and the Abort stops whatever the exit was part of, such as a change of focus or a search.
    if (leiaute_pagfor.trimmed().isEmpty()) {
        Dialogs::MessageDlg(MsgBancoNaoLocalizado, MsgDlgType::Error, mbOK);
        for (int i = 0; i < PageControl1->count(); ++i)
            PageControl1->setTabVisible(i, false);
        if (podeFocar(DBEdit2))
            DBEdit2->setFocus();
        throw Abort();
    }
    MostraTabBanco();
}

Variant TF_Titulo_Pagar_Detalhe_Modalidade::bancoFornecedorProposto()
{
    // The statement has no outer FROM, so it gives one row even when none of the three sources has
    // a bank; the value is then null, and that is why Fields(0) is read without an IsEmpty test.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(BancoFornecedorProposto));
    q.ParamByName(QStringLiteral("titulo")).SetAsString(linha().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsString());
    q.ParamByName(QStringLiteral("titulo_modalidade"))
        .SetAsString(linha().FieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE")).AsString());
    q.Open();
    return q.Fields(0).Value();
}

Variant TF_Titulo_Pagar_Detalhe_Modalidade::pesquisa(QWidget *Campo, const QString &Sql, int Resultado, bool PorPalavra,
                                                     const std::function<void(Query &)> &Parametros)
{
    // Shows the shared search window and returns the chosen value, or null when there is no search
    // window, no row or no choice. The focus goes to the field first, so the user is back on it
    // after the search. Parameters are filled after the SQL text is set, because they belong to
    // that text.
    if (podeFocar(Campo))
        Campo->setFocus();
    if (!TF_PesquisaGlobal || !MainTable)
        return Variant();
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(Sql);
    if (Parametros)
        Parametros(*TF_PesquisaGlobal->Query);
    TF_PesquisaGlobal->ResultField = Resultado;
    TF_PesquisaGlobal->WordSearch = PorPalavra;
    return TF_PesquisaGlobal->Open();
}

Variant TF_Titulo_Pagar_Detalhe_Modalidade::pesquisaBanco(QWidget *Campo)
{
    // The editor decides the list: the paying bank's field searches banks with electronic payment,
    // another field searches all registered banks. Result field 2 is the code in both selects.
    return pesquisa(Campo, S(Campo == DBEdit2 ? PesquisaBancoModalidade : PesquisaBancoFornecedor_), 2, true);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click(QObject *)
{
    const Variant banco = pesquisaBanco(DBEdit2);
    // Null means nothing was chosen, so the row is not even put into edit.
    if (banco.isNull() || !MainTable)
        return;
    if (!editando())
        MainTable->Edit();
    escreve("CODIGO_BANCO_MODALIDADE", banco);
    // Assigning the field does not fire the editor's exit. It is called here so that a searched
    // code loads the name, layout and page just as a typed one does.
    DBEdit2Exit(DBEdit2);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CadastraBancos(QObject *)
{
    // The global pointer is set while the dialog is open. Both ways out, normal and by exception,
    // clear it with std::exchange before freeing the form, so it does not keep pointing at a freed
    // window.
    F_Banco = Form::CreateForm<TF_Banco>(nullptr);
    try {
        F_Banco->ShowModal();
    } catch (...) {
        std::exchange(F_Banco, nullptr)->Free();
        throw;
    }
    std::exchange(F_Banco, nullptr)->Free();
}

// --- The payee ----------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::NomeFavorecidoExit(QObject *)
{
    if (!editando() || linha().FieldByName(QStringLiteral("RAZAO_SOCIAL_FAVORECIDO")).AsString().isEmpty())
        return;
    escreve("TIPO_PESSOA_FAVORECIDO", Variant(QStringLiteral("F")));
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::escolheBancoFornecedor(QWidget *Editor)
{
    // Stores the chosen bank and reports whether there was a choice, but leaves the exit to the
    // caller, because it differs: the credit pages run BancoFornecedorExit, the collection pages
    // BancoCobrancaExit and the DOC page DBEdit19Exit.
    const Variant banco = pesquisaBanco(Editor);
    if (banco.isNull() || !MainTable)
        return false;
    if (!editando())
        MainTable->Edit();
    escreve("CODIGO_BANCO_FORNECEDOR", Variant(banco.toString()));
    return true;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaBancoFornecedor(QObject *Sender)
{
    if (escolheBancoFornecedor(qobject_cast<QWidget *>(Sender)))
        BancoFornecedorExit(Sender);
}

namespace {
// The code is read as a number, so "033" and "33" find the same bank. Empty or non-numeric text
// gives nullopt without a query, the same answer as for a bank that has no name registered.
std::optional<QString> NomeBancoCadastrado(const QString &Codigo)
{
    bool ok = false;
    const int codigo = bancoDoTexto(Codigo).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const Variant nome = RetornaValorCampo(QStringLiteral("KAVRO_FIN.BANCO"), QStringLiteral("NOME"),
                                           QStringLiteral("CODIGO_BANCO"), QString(), Variant(codigo));
    return nome.isNull() ? std::nullopt : std::optional<QString>(nome.toString());
}
} // namespace

// The shared exit of the payee's bank editors. The rules in SaidaBancoCredito change the row and
// report what to tell the user; this method picks the variant and the text to check, then shows
// the message, moves the focus or aborts as the result asks.
void TF_Titulo_Pagar_Detalhe_Modalidade::BancoFornecedorExit(QObject *Sender, std::optional<SaidaCredito> Variante)
{
    if (!editando())
        return;
    AlvoJanela a(*this);
    const int banco = linha().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).AsString().trimmed().toInt();
    // Called by code (the paying bank's exit, a look-up) the name is only shown.
    auto *editor = qobject_cast<QLineEdit *>(Sender);
    // A variant given by the caller wins. Otherwise an editor takes the variant of the paying
    // bank, and a call without an editor uses ComLimpeza.
    const SaidaCredito variante =
        Variante ? *Variante : editor ? SaidaCreditoDoBanco(banco, a.Cnab240()) : SaidaCredito::ComLimpeza;
    // With an editor the text on the screen is checked, since that is what the user typed; without
    // one the stored code is used.
    const QString texto = editor ? editor->text() : linha().FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).AsString();
    NomeDoBanco nome = NomeBancoCadastrado;
    // The silent variant also swallows lookup errors, so a failed query counts as a bank not found
    // and does not interrupt the showing of the window.
    if (variante == SaidaCredito::Silenciosa)
        nome = [](const QString &c) -> std::optional<QString> {
            try {
                return NomeBancoCadastrado(c);
            } catch (const Exception &) {
                return std::nullopt;
            }
        };
    const ResultadoSaida r = SaidaBancoCredito(a, variante, texto, nome);
    // The extra details of the DDA page depend on the payee's bank: with "341" Panel14 appears,
    // with "237" or an empty code it is hidden. The code is read back from the row, after the
    // rules have had their say.
    if (editor && editor->objectName() == QLatin1String("DBEdit115"))
        if (QWidget *p = PageControl1->findChild<QWidget *>(QStringLiteral("Panel14"))) {
            const QString codigo = a.Valor(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).trimmed();
            p->setVisible(!codigo.isEmpty() && codigo.toDouble() != 237);
        }
    if (r.Mensagem.isEmpty())
        return;
    // The message comes first, then the focus, and the Abort last, since nothing after the throw
    // would run. podeFocar also covers the call without an editor.
    Dialogs::MessageDlg(r.Mensagem, MsgDlgType::Error, mbOK);
    if (r.Foca && podeFocar(editor))
        editor->setFocus();
    if (r.Aborta)
        throw Abort();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit19Exit()
{
    // Forces the silent variant for this editor instead of the one the paying bank would give.
    // FormShow and the DOC page's search use it to refresh the bank's name.
    BancoFornecedorExit(componente<QLineEdit>("DBEdit19"), SaidaCredito::Silenciosa);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FocaColuna(const QString &Coluna)
{
    // Takes the user to the field of a column, first on the active bank page and then on the
    // paying-bank panel. The same column can be bound on several inner pages; podeFocar skips
    // those not showing, so the editor actually in view gets the focus.
    TabSheet *pagina = PageControl1->ActivePage();
    const auto foca = [&](QWidget *raiz) {
        for (QWidget *w : raiz->findChildren<QWidget *>()) {
            // DataControl is reached by dynamic_cast because the loop runs over plain widgets, and
            // those not bound to data are skipped.
            auto *c = dynamic_cast<DataControl *>(w);
            if (c && c->DataField().compare(Coluna, Qt::CaseInsensitive) == 0 && podeFocar(w)) {
                w->setFocus();
                return true;
            }
        }
        return false;
    };
    if (!(pagina && foca(pagina)))
        foca(PanelBanco);
}

// --- Saving -------------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::Grava()
{
    // A PIX transfer's key is checked and stored in its form first, on every
    // save of the row (the button's, "&Novo"'s and the close question's).
    if (MainTable && linha().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString() == QLatin1String("45"))
        DBM_chave_pixExit();
    // Banrisul's rules tie the clearing chamber to the form of posting. The Abort in each check
    // comes before the base class saves, so a refused row stays in the window unsaved.
    if (MainTable && linha().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).AsString().trimmed() == QLatin1String("41")) {
        const QString forma = linha().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString();
        // Of the two-digit codes only "45" lies within "45"; an empty code does not.
        const bool pix = !forma.isEmpty() && QStringLiteral("45").contains(forma);
        const QString prefixo = S("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo ");
        // Index 2 is the PIX chamber, the third option built in montaPagina. It is refused for a
        // form of posting other than PIX.
        if (rgpBanrisulCamaraCompensacao->ItemIndex() == 2 && !pix) {
            Dialogs::MessageBox(S("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\""),
                                TituloPix, MsgDlgType::Information, mbOK);
            throw Abort();
        }
        if (pix) {
            const int tipo = ckb_Banrisul_tipo_chave_pix->ItemIndex();
            // A negative index means no key type was chosen.
            if (tipo < 0) {
                Dialogs::MessageBox(prefixo + S("\"Tipo PIX\" prenchido! Por favor verifique"), TituloPix,
                                    MsgDlgType::Information, mbOK);
                throw Abort();
            }
            // Types 0 to 3 are phone, e-mail, CPF/CNPJ and random key, and need the key itself.
            // Type 4 identifies the payee by bank data, so an empty key is accepted.
            if (tipo < 4 && linha().FieldByName(QStringLiteral("CHAVE_PIX")).AsString().trimmed().isEmpty()) {
                Dialogs::MessageBox(prefixo + S("\"CHAVE PIX\" prenchido! Por favor verifique"), TituloPix,
                                    MsgDlgType::Information, mbOK);
                throw Abort();
            }
        }
    }
    TF_DetailGrid2::Grava();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick(QObject *Sender)
{
    if (!devolucao()) {
        TF_DetailGrid2::B_GravaClick(Sender);
        return;
    }
    // Returns mode: the PIX key is checked and stored in its form whatever the
    // form of posting, then the row is posted and applied with the title's own
    // save, without a transaction of its own.
    DBM_chave_pixExit();
    ExecutaOnExit();
    try {
        MainTable->Post();
        MainTable->ApplyUpdates();
    } catch (...) {
        // If Post succeeded and ApplyUpdates failed, the row has already gone back to browse; it
        // is put into edit again so the user can correct it and retry. If Post itself failed, the
        // row is still being edited. The error goes on, and the window stays open because Close is
        // not reached.
        if (MainTable->State() == DataSetState::Browse)
            MainTable->Edit();
        throw;
    }
    Close();
}

// --- The supplier's registry ---------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick(QObject *)
{
    if (Dialogs::MessageDlg(S("Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no cadastro "
                              "do fornecedor?"),
                            MsgDlgType::Information, mbYesNo) != ModalResult::Yes)
        return;
    const int banco = linha().FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).AsString().toInt();
    const QString forma = linha().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString();
    // Decides which data go to the supplier: for these four banks a PIX form sends the key,
    // otherwise the account is sent. Bank 341 with form "45" updates the key; bank 341 with form
    // "01" updates agency and account.
    const bool pix = (banco == 341 || banco == 237 || banco == 41 || banco == 637) &&
                     (forma == QLatin1String("45") || forma == QLatin1String("47"));
    const auto falha = [] {
        Dialogs::MessageDlg(S("Não foi possível atualizar os dados no cad. do forncedor!"), MsgDlgType::Warning, mbOK);
        throw Abort();
    };
    try {
        if (pix) {
            // The key's own check first: its message, then the failure's.
            try {
                DBM_chave_pixExit();
            } catch (const Abort &) {
                falha();
            }
            Query q(QStringLiteral("Data_Base"));
            q.SQL.SetText(S(AtualizaPixFornecedor));
            q.ParamByName(QStringLiteral("tipo_chave")).SetAsString(linha().FieldByName(QStringLiteral("TIPO_CHAVE")).AsString());
            q.ParamByName(QStringLiteral("chave_pix")).SetAsString(linha().FieldByName(QStringLiteral("CHAVE_PIX")).AsString());
            q.ParamByName(QStringLiteral("fornecedor"))
                .SetValue(Detalhe->MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
            q.ExecSQL();
            return;
        }
        // Errors of the update surface in the handlers below. Abort is caught first and passed on,
        // so an Abort thrown by falha does not bring its warning up a second time through the
        // general handler.
        AtualizaBancoFornecedor();
    } catch (const Abort &) {
        throw;
    } catch (const Exception &) {
        falha();
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaBancoFornecedor()
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(AtualizaContaFornecedor));
    // Pairs each parameter of the update with the row's column. Values are passed as they stand in
    // the row, so an empty column reaches the supplier as null and digits held as text keep their
    // zeros.
    const struct {
        const char *parametro, *coluna;
    } valores[] = {{"codigo_banco", "CODIGO_BANCO_FORNECEDOR"},
                   {"codigo_agencia", "CODIGO_AGENCIA_FORNECEDOR"},
                   {"digito_agencia", "DIGITO_AGENCIA_FORNECEDOR"},
                   {"conta_corrente", "CONTA_CORRENTE_FORNECEDOR"},
                   {"digito_conta_corrente", "DIGITO_CONTA_FORNECEDOR"}};
    for (const auto &v : valores)
        q.ParamByName(QString::fromLatin1(v.parametro)).SetValue(linha().FieldByName(QString::fromLatin1(v.coluna)).Value());
    q.ParamByName(QStringLiteral("fornecedor")).SetValue(Detalhe->MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    q.ExecSQL();
    // Reached just when the update raised no error; an exception skips it and
    // B_AtualizaCadFornClick shows the failure instead.
    Dialogs::MessageDlg(S("Dados atualizados!"), MsgDlgType::Warning, mbOK);
}

// --- Layouts with inner pages ---------------------------------------------------------------------


Panel *TF_Titulo_Pagar_Detalhe_Modalidade::montaLeiaute(TabSheet *Aba, const PaginaBanco &P, const LeiauteBanco &L)
{
    if (L.Banco == 33) {
        // The payable's electronic-payment note, for the forms that send it.
        auto *obs = new Panel(Aba, QStringLiteral("pnlObservacao"));
        Aba->AddRow(obs);
        auto *e = new Edit(obs, QStringLiteral("edtObservacaoPagFor"));
        e->setReadOnly(true);
        obs->AddRow(S("Observação Pagamento Eletrônico"), e);
    }
    auto *pc = new PageControl(Aba, S(L.Paginas));
    Aba->AddRow(pc);
    // The pages are used by position: credit first, collection second and, where there is one, tax
    // third. The bank's table must list at least the first two, in that order.
    std::vector<TabSheet *> pg;
    for (const PaginaInterna &p : L.PaginasInternas)
        pg.push_back(pc->AddSheet(S(p.Nome), S(p.Legenda)));
    // Citibank has no tax page.
    TabSheet *credito = pg[0], *cobranca = pg[1], *tributo = pg.size() > 2 ? pg[2] : nullptr;
    // Any inner page whose name appears in the bills-and-taxes table gets those controls, so the
    // table decides which pages have them and no position is assumed.
    for (TabSheet *t : pg)
        for (const PaginaContasTributos &c : PaginasContasTributos())
            if (t->objectName() == QLatin1String(c.Pagina))
                montaContasTributos(t, c);

    // Without a tax page the list is empty and no panel is built. Panel names go through
    // NomeNoLeiaute, so the layout rules must refer to a panel by the name this bank gives it.
    for (const char *prefixo : tributo ? L.PaineisTributo : std::vector<const char *>{}) {
        const QString nomePainel = NomeNoLeiaute(L, prefixo);
        auto *painel = new Panel(tributo, nomePainel);
        tributo->AddRow(painel);
        // This panel is a fixed choice and not a text field, so it is built here and the loop goes
        // on before CamposTributo is consulted.
        if (qstrcmp(prefixo, "pnlTipoServicoTributo") == 0) {
            // The service type: set B on Itaú and Bradesco, set A elsewhere.
            const bool b = L.Banco == 341 || L.Banco == 237;
            painel->AddRow(new DBRadioGroup(painel, nomePainel + QStringLiteral("_FINALIDADE_DOC"),
                                            S("Tipo do Serviço / Tipo do Pagamento"),
                                            b ? QStringList{S("Pagamento de Tributos"), S("Pagamento Benefícios"),
                                                            S("Pagamentos Diversos")}
                                              : QStringList{S("Consulta de Tributos a pagar"),
                                                            S("Pagamento de Contas, Tributos e Impostos"),
                                                            S("Pagamento Benefícios"), S("Pagamentos Diversos")},
                                            nullptr, QStringLiteral("FINALIDADE_DOC"),
                                            b ? QStringList{S("22"), S("90"), S("98")}
                                              : QStringList{S("14"), S("22"), S("90"), S("98")}));
            continue;
        }
        for (const CampoTributo &c : CamposTributo().at(S(prefixo))) {
            // The name joins panel and column, which keeps editors of different panels apart. The
            // INSS code is renamed just below, so it is found by its own name and the bank's
            // suffix.
            auto *edit = new DBEdit(painel, nomePainel + QLatin1Char('_') + S(c.Coluna), nullptr, S(c.Coluna));
            if (qstrcmp(c.Coluna, "CODIGO_PARAMETRO_PAG_INSS") == 0) {
                // The INSS payment code: its editor, look-up and description.
                edit->setObjectName(QStringLiteral("dbtCodigoPagamento") + S(L.Sufixo));
                auto *botao = new SpeedButton(painel, QStringLiteral("psqCodigoPagamento") + S(L.Sufixo), QStringLiteral("..."),
                                              S("Pesquisa Código Pagamento"));
                auto *descricao = new DBEdit(painel, nomePainel + QStringLiteral("_DESCRICAO"), nullptr,
                                             QStringLiteral("DESCRICAO_PARAMETRO_PAG_INSS"));
                HabilitaEdicaoCampo(descricao, false);
                painel->AddRow(S(c.Rotulo), Linha(painel, {edit, botao, descricao}));
            } else if (qstrcmp(c.Coluna, "EXERCICIO") == 0) {
                // This caption is a label with a name of its own, in a row above the editor, so
                // the layout rules can reach it to change its text; a plain row caption has no
                // such name.
                painel->AddRow(new Label(painel, NomeNoLeiaute(L, "lblExercicio"), S(c.Rotulo)));
                painel->AddRow(edit);
            } else {
                painel->AddRow(S(c.Rotulo), edit);
            }
        }
    }
    if (const MembroCobranca *m = MembroCobrancaDoBanco(L.Banco, L.Exige == LeiauteBanco::Leiaute::Cnab240))
        montaCobranca(cobranca, *m);
    montaEscolhas(L, pg);
    if (L.Banco == 1) {
        // The service type appears on the credit and the collection page, and both groups are
        // bound to FINALIDADE_DOC with the same codes, so the row holds one value whichever page
        // it was chosen on.
        auto *servico = new Panel(credito, QStringLiteral("pnlTipoServPagBB"));
        credito->AddRow(servico);
        servico->AddRow(new DBRadioGroup(servico, QStringLiteral("rgTipoServicoBB"), S("Tipo de Serviço"), TiposServicoBB,
                                         nullptr, QStringLiteral("FINALIDADE_DOC"), CodigosServicoBB));
        cobranca->AddRow(new DBRadioGroup(cobranca, QStringLiteral("rgTipoServicoDupBB"), S("Tipo de Serviço"),
                                          TiposServicoBB, nullptr, QStringLiteral("FINALIDADE_DOC"), CodigosServicoBB));
        DBCheckBox *fgts = Caixa(cobranca, QStringLiteral("ckPagFGTSBB"), S("Pagamento de FGTS"),
                                 QStringLiteral("PAGAMENTO_FGTS"), QStringLiteral("1"), QStringLiteral("0"));
        cobranca->AddRow(fgts);
        fgts->OnClick = [this](QObject *s) { ckPagFGTSBBChange(s); };
    } else if (L.Banco == 33) {
        auto *conta = new Panel(credito, QStringLiteral("pnlTipoContaSantander"));
        credito->AddRow(conta);
        // This bank stores the account type as "CC" or "PP", while the HSBC and Bradesco
        // file-transfer pages store digits in the same column.
        conta->AddRow(new DBRadioGroup(conta, QStringLiteral("rgTipoContaSantander"), S("Tipo de Conta"),
                                       {S("1 - Conta Corrente"), S("2 - Poupança")}, nullptr, QStringLiteral("TIPO_CONTA"),
                                       {QStringLiteral("CC"), QStringLiteral("PP")}));
        auto *camara = new Panel(credito, QStringLiteral("pnlCamaraCompensacaoSantander"));
        credito->AddRow(camara);
        // Captions and codes pair by position: "DOC", the third option, stores "700", and "TED CIP
        // ou STR", the fourth, stores "888".
        camara->AddRow(new DBRadioGroup(camara, QStringLiteral("rgCamaraCompensacaoSantander"), S("Câmara de Compensação"),
                                        {S("TED CIP"), S("TED STR"), S("DOC"), S("TED CIP ou STR")}, nullptr,
                                        QStringLiteral("CODIGO_COMPENSACAO"),
                                        {QStringLiteral("018"), QStringLiteral("810"), QStringLiteral("700"),
                                         QStringLiteral("888")}));
        auto *servico = new Panel(credito, QStringLiteral("pnlTipoServicoSantander"));
        credito->AddRow(servico);
        Campo(servico, S("dbeTipoServicoSantander"), S("Tipo do Serviço / Tipo do Pagamento"), S("FINALIDADE_DOC"));
        tributo->AddRow(new Label(tributo, QStringLiteral("lblReferenciaTributoSantander"), S("Nº Referência (Tributo)")));
        tributo->AddRow(new DBEdit(tributo, QStringLiteral("dbeReferenciaTributoSantander"), nullptr,
                                   QStringLiteral("NUMERO_REFERENCIA_TRIBUTO")));
    }
    Q_UNUSED(P);
    // Returned so that montaPagina can place the payee's account on the credit page.
    return credito;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaLeiauteModalidade()
{
    if (!MainTable || !MainTable->Active())
        return;
    // The rules read the row and change the controls through this adapter. They run again after a
    // change of bank, form or FGTS mark, since each of these can change which fields are shown.
    AlvoJanela a(*this);
    AjustaLeiaute(a);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DefineModalidadeBancoBrasil()
{
    if (!MainTable || !MainTable->Active())
        return;
    // The lookup passes no layout, and the result is used without a test, so the table must hold
    // an entry for bank 1 that is found with an empty layout.
    const PaginaBanco &bb = *PaginaDoBanco(1, QString());
    auto *lista = PageControl1->findChild<QComboBox *>(QString::fromLatin1(bb.Lancamento));
    // Called when the window is shown, whatever the row's bank is, so the rule receives an empty
    // code when the list has nothing selected.
    AlvoJanela a(*this);
    ::DefineModalidadeBancoBrasil(a, lista->currentIndex() < 0 ? QString() : CodigoDaForma(bb, lista->currentText()));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoChange(QObject *)
{
    // The values of the chosen form are set first; the layout is then adjusted from the row as it
    // stands after that.
    DefineModalidadeBancoBrasil();
    AjustaLeiauteModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoSantanderChange(QObject *)
{
    if (!MainTable)
        return;
    const PaginaBanco &santander = *PaginaDoBanco(33, QString());
    auto *lista = PageControl1->findChild<QComboBox *>(QString::fromLatin1(santander.Lancamento));
    AlvoJanela a(*this);
    // Clears the INSS code together with its identifier, so the row does not keep half of the
    // pair. Outside editing it does nothing.
    const auto semInss = [&] {
        if (editando())
            for (const char *c : {"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"})
                linha().FieldByName(QString::fromLatin1(c)).Clear();
    };
    semInss();
    const int posicao = lista->currentIndex();
    const bool santanderNaLinha = a.Valor(QStringLiteral("CODIGO_BANCO_MODALIDADE")).trimmed().toInt() == 33;
    // Past the first form of the list, the payee's bank is proposed again and its name written
    // with it. With no proposal both stay as they were.
    if (editando() && santanderNaLinha && posicao != 0) {
        const Variant proposto = bancoFornecedorProposto();
        if (!proposto.isNull()) {
            escreve("CODIGO_BANCO_FORNECEDOR", proposto);
            escreve("BANCO_CREDITO", RetornaValorCampo(QStringLiteral("KAVRO_FIN.BANCO"), QStringLiteral("NOME"),
                                                       QStringLiteral("CODIGO_BANCO"), QString(), proposto));
        }
    }
    if (!editando() || posicao < 0)
        return;
    // A new row starts with service type "20"; an existing row keeps the type it was stored with.
    if (MainTable->State() == DataSetState::Insert)
        escreve("FINALIDADE_DOC", Variant(QStringLiteral("20")));
    const QString codigo = CodigoDaForma(santander, lista->currentText());
    escreve("MODALIDADE_PAGAMENTO", Variant(codigo));
    ValoresFormaSantander(a, codigo);
    // Informs and goes on: the form stays chosen and the payee's bank is replaced by 33. This runs
    // after the form's values have been set, so it checks the bank the row ends up with.
    if (codigo == QLatin1String("01") && a.Valor(QStringLiteral("CODIGO_BANCO_FORNECEDOR")) != QLatin1String("033")) {
        Dialogs::MessageBox(S("Atenção !\n\nÉ necessário que o fornecedor, possua uma conta no Banco Santander para efetuar "
                              "o pagamento!!"),
                            S(".:: Somente Transferência Bancária ::."), MsgDlgType::Information, mbOK);
        escreve("CODIGO_BANCO_FORNECEDOR", Variant(33));
    }
    // Form "16" is the one that keeps the INSS columns as they stand at this point; for the others
    // they are cleared again.
    if (codigo != QLatin1String("16"))
        semInss();
    // A warning and nothing more: the title's note is kept, and the form stays chosen.
    if (!SantanderEnviaObservacao(codigo) && !a.DoTitulo(QStringLiteral("OBSERVACAO_PAGFOR")).trimmed().isEmpty())
        Dialogs::MessageDlg(S("Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade selecionada não "
                              "permite o envio.\nPor Favor verificar."),
                            MsgDlgType::Warning, mbOK);
    AjustaLeiauteModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ckPagFGTSBBChange(QObject *)
{
    if (!editando())
        return;
    // Marking the box in a new row sets the contributor type to 2. In an existing row the stored
    // type stays, and just the layout is adjusted.
    if (MainTable->State() == DataSetState::Insert &&
        linha().FieldByName(QStringLiteral("PAGAMENTO_FGTS")).AsString() == QLatin1String("1"))
        escreve("TIPO_CONTRIBUINTE", Variant(2));
    AjustaLeiauteModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::formaEscolhida(const PaginaBanco &P, int Posicao, const QString &Codigo)
{
    if (!paginaDaLinha(P))
        return;
    AlvoJanela a(*this);
    const EscolhaForma e = FormaEscolhida(a, P.Banco, P.Exige == PaginaBanco::Leiaute::Cnab240, Posicao, Codigo);
    // Has to come before the page is opened: Ativa ignores a page whose tab is hidden, and the PIX
    // tab depends on the form just chosen.
    AjustaLeiauteModalidade();
    // A PIX form opens its page.
    if (e.Pix)
        a.Ativa(P.Banco == 341 ? QStringLiteral("tbPIX") : QStringLiteral("TabPix"));
}

// --- The Bradesco file-transfer and HSBC pages ------------------------------------------------------

namespace {

// The code stored by each purpose and account type of the DOC page.
const QStringList FinalidadesDoc{QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("3"),  QStringLiteral("4"),
                                 QStringLiteral("5"),  QStringLiteral("6"),  QStringLiteral("7"),  QStringLiteral("8"),
                                 QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                                 QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("99")};
// Pairs with FinalidadesDoc by position, fifteen entries in each. "Pagamento de Salários" is sixth
// and stores "6"; "Outros" is last and stores "99", so the code cannot be worked out from the
// position alone.
const char *const RotulosFinalidadeDoc[] = {"Crédito em Conta Corrente",
                                            "Pagamento de Aluguel/Condomínios",
                                            "Pagamento de Duplicatas/Títulos",
                                            "Pagamento de Dividendos",
                                            "Pagamento de Mensalidades Escolares",
                                            "Pagamento de Salários",
                                            "Pagamento de Fornec/Honor.",
                                            "Operações de Câmbio/Fundos/Bolsa Valores",
                                            "Repasse Arrec./Pagto Tributos",
                                            "Transferência Internac. em Reais",
                                            "DOC/TED para Poupança",
                                            "DOC/TED para Depósito Judicial",
                                            "Pensão Alimentícia",
                                            "Restituição de Imposto de Renda",
                                            "Outros"};
// Serves both as captions and as stored values of the document-type groups, so the user sees the
// code itself.
const QStringList TiposDocumento{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
                                 QStringLiteral("05")};

// Account fields of a page beside the shared payee account.
void contaNaPagina(Panel *Pagina, const QString &Sufixo)
{
    // These editors bind the same four columns as the payee's account on the credit page, so there
    // is one account per row. The suffix keeps their names apart from the other page's editors.
    auto *agencia = new DBEdit(Pagina, QStringLiteral("dbAgForn") + Sufixo, nullptr, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"));
    auto *digito = new DBEdit(Pagina, QStringLiteral("dbDigAgForn") + Sufixo, nullptr, QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"));
    Pagina->AddRow(S("Agência"), Linha(Pagina, {agencia, digito}));
    auto *conta = new DBEdit(Pagina, QStringLiteral("dbCcForn") + Sufixo, nullptr, QStringLiteral("CONTA_CORRENTE_FORNECEDOR"));
    auto *digitoConta = new DBEdit(Pagina, QStringLiteral("dbDigCcForn") + Sufixo, nullptr, QStringLiteral("DIGITO_CONTA_FORNECEDOR"));
    Pagina->AddRow(S("Conta Corrente"), Linha(Pagina, {conta, digitoConta}));
}

} // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::montaCobranca(Panel *Pagina, const MembroCobranca &M)
{
    // The bank editor here is bound to the same column as the credit page's, but has an exit of
    // its own with the collection rules. BancoCobrancaExit recognises the page by the editor's
    // name, so that name must be the one in the table. The bar-code type goes into the slip's
    // controls where the bank has them, otherwise into a row of its own.
    auto *linhaBanco = new Panel(Pagina, QString::fromLatin1(M.Editor) + QStringLiteral("_Linha"));
    Pagina->AddRow(linhaBanco);
    auto *editor = new DBEdit(linhaBanco, QString::fromLatin1(M.Editor), nullptr, QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
    auto *botao = new SpeedButton(linhaBanco, QString::fromLatin1(M.Botao), QStringLiteral("..."), S("Pesquisa Banco"));
    auto *rotulo = new Label(linhaBanco, QString::fromLatin1(M.Rotulo), QString());
    linhaBanco->AddRow(S("Banco"), Linha(linhaBanco, {editor, botao, rotulo}));
    LigaTeclaF3(editor, botao);
    auto *tipo = new DBEdit(Pagina, QString::fromLatin1(M.Tipo), nullptr, QStringLiteral("ID_TIPO_CODBAR"));
    if (const PaginaBoleto *b = PaginaBoletoDoBanco(M.Banco, M.Cnab240))
        montaBoleto(Pagina, *b, tipo);
    else
        Pagina->AddRow(S("Tipo Cód. Barras"), tipo);
    editor->OnExit = [this](QObject *s) { BancoCobrancaExit(s); };
    botao->OnClick = [this, editor](QObject *) {
        // The exit runs only after a choice, so a cancelled search changes neither the row nor the
        // label.
        if (escolheBancoFornecedor(editor))
            BancoCobrancaExit(editor);
    };
}

Panel *TF_Titulo_Pagar_Detalhe_Modalidade::montaPaginaCombo(TabSheet *Aba, const PaginaDeCombo &C)
{
    auto *pc = new PageControl(Aba, S(C.Paginas));
    Aba->AddRow(pc);
    // Pages are used by position: HSBC needs credit and collection, Bradesco needs credit, DOC,
    // third-party slip, cheque and DDA. The order in the table must match.
    std::vector<TabSheet *> pg;
    for (const PaginaInterna &p : C.PaginasInternas)
        pg.push_back(pc->AddSheet(S(p.Nome), S(p.Legenda)));
    const auto grupo = [](Panel *pai, const char *nome, const char *rotulo, const QStringList &itens, const char *coluna,
                          const QStringList &valores) {
        auto *g = new DBRadioGroup(pai, QString::fromLatin1(nome), S(rotulo), itens, nullptr, QString::fromLatin1(coluna), valores);
        pai->AddRow(g);
        return g;
    };
    // Returns the editor so that a page can attach an exit to it, which the DOC page does.
    const auto hora = [](Panel *pai, const char *rotulo, const char *edit) {
        pai->AddRow(new Label(pai, QString::fromLatin1(rotulo), S("Horário Consulta Saldo")));
        auto *e = new DBEdit(pai, QString::fromLatin1(edit), nullptr, QStringLiteral("HORA_CONSULTA_SALDO"));
        pai->AddRow(e);
        return e;
    };
    if (C.Banco == 399) {
        TabSheet *credito = pg[0];
        // Leaving the account type proposes the service code, as leaving the document or the
        // person type does.
        AoSairDoGrupo(grupo(credito, "AdrockDBRadioGroup6", "Tipo da Conta", {S("1 - Conta Corrente"), S("2 - Poupança")},
                            "TIPO_CONTA", {QStringLiteral("1"), QStringLiteral("2")}),
                      [this](QObject *s) { FinalidadeHsbcExit(s); });
        grupo(credito, "AdrockDBRadioGroup16", "Câmara de Compensação", {S("DOC"), S("TED")}, "CODIGO_COMPENSACAO",
              {QStringLiteral("700"), QStringLiteral("018")});
        // The codes are both the captions and the stored values, shown in the order listed. "20"
        // must remain among them, because FinalidadeHsbcExit proposes it.
        QStringList servicos;
        for (const char *c : {"10", "20", "22", "34", "36", "40", "60", "61", "62", "70", "90", "91", "92", "95", "30", "31",
                              "32", "33", "39"})
            servicos << QString::fromLatin1(c);
        grupo(credito, "AdrockDBRadioGroup12", "Tipo do Serviço / Tipo do Pagamento", servicos, "FINALIDADE_DOC", servicos);
        credito->AddRow(new Label(credito, QStringLiteral("Label17"), S("Código Pagamento INSS")));
        auto *inss = new DBEdit(credito, QStringLiteral("DBEdit11"), nullptr, QStringLiteral("CODIGO_PARAMETRO_PAG_INSS"));
        auto *pesquisa = new SpeedButton(credito, QStringLiteral("SpeedButton9"), QStringLiteral("..."), S("Pesquisa"));
        auto *descricao = new DBEdit(credito, QStringLiteral("DBText4"), nullptr, QStringLiteral("DESCRICAO_PARAMETRO_PAG_INSS"));
        HabilitaEdicaoCampo(descricao, false);
        credito->AddRow(Linha(credito, {inss, pesquisa, descricao}));
        montaCobranca(pg[1], *MembroCobrancaDoBanco(399, false));
        return credito;
    }
    // Bradesco file transfer.
    TabSheet *credito = pg[0], *doc = pg[1], *terceiro = pg[2], *cheque = pg[3], *dda = pg[4];
    grupo(credito, "AdrockDBRadioGroup3", "Tipo Conta", {S("1 - Conta Corrente"), S("2 - Poupança")}, "TIPO_CONTA",
          {QStringLiteral("1"), QStringLiteral("2")});
    credito->AddRow(new Label(credito, QStringLiteral("Label45"), S("Tipo Documento")));
    grupo(credito, "AdrockRadioGroup5", "", TiposDocumento, "TIPO_DOCUMENTO", TiposDocumento);
    hora(credito, "Label3", "AdrockDBDateTimeEdit1");

    auto *bancoDoc = new DBEdit(doc, QStringLiteral("DBEdit26"), nullptr, QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
    auto *pesquisaDoc = new SpeedButton(doc, QStringLiteral("SpeedButton3"), QStringLiteral("..."), S("Pesquisa Banco"));
    doc->AddRow(S("Banco"), Linha(doc, {bancoDoc, pesquisaDoc}));
    LigaTeclaF3(bancoDoc, pesquisaDoc);
    // The DOC page's editor has no exit of its own: the credit page's runs.
    pesquisaDoc->OnClick = [this, bancoDoc](QObject *) {
        if (!escolheBancoFornecedor(bancoDoc))
            return;
        auto *credito = PageControl1->findChild<QLineEdit *>(QStringLiteral("DBEdit19"));
        if (credito && !credito->text().isEmpty())
            DBEdit19Exit();
    };
    contaNaPagina(doc, QStringLiteral("Doc"));
    hora(doc, "Label2", "AdrockDBDateTimeEdit4")->OnExit = [this](QObject *s) { AdrockDBDateTimeEdit4Exit(s); };
    // "C" or "D" goes into CAMPO_LIVRE. A click switches the purpose group that is shown, and
    // leaving the group proposes a purpose, so the two events have separate handlers.
    auto *tipoDoc = grupo(doc, "AdrockRadioGroup2", "Tipo DOC/TED", {S("C (Outra Titularidade)"), S("D (Mesma Titularidade)")},
                          "CAMPO_LIVRE", {QStringLiteral("C"), QStringLiteral("D")});
    tipoDoc->OnClick = [this](QObject *s) { AdrockRadioGroup2Click(s); };
    AoSairDoGrupo(tipoDoc, [this](QObject *s) { AdrockRadioGroup2Exit(s); });
    QStringList finalidades;
    for (const char *r : RotulosFinalidadeDoc)
        finalidades << S(r);
    AoSairDoGrupo(grupo(doc, "AdrockRadioGroup3", "Finalidade", finalidades, "FINALIDADE_DOC", FinalidadesDoc),
                  [this](QObject *s) { AdrockRadioGroup3Exit(s); });
    // The same-holder purpose is the row's, the one the remittance reads.
    grupo(doc, "AdrockRadioGroup4", "Finalidade", {S("Crédito em Conta Corrente"), S("DOC para Depósito Judicial")},
          "FINALIDADE_DOC", {QStringLiteral("1"), QStringLiteral("12")});
    // This page stores the account type with two digits, while the credit and DDA pages store "1"
    // or "2" in the same column. AdrockRadioGroup3Exit relies on that difference to notice a value
    // that came from another page.
    grupo(doc, "AdrockDBRadioGroup1", "Tipo Conta",
          {S("Conta Corrente Individual"), S("Conta Poupança Individual"), S("Cota Depósito judicial/Dep. consignação Individual"),
           S("Conta Corrente Conjunta"), S("Conta Poupança Conjunta"), S("Conta depósito judicial/Dep. consignação conjunta")},
          "TIPO_CONTA",
          {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("11"), QStringLiteral("12"),
           QStringLiteral("13")});

    montaCobranca(terceiro, *MembroCobrancaDoBanco(237, false));

    auto *instrucao = new DBEdit(cheque, QStringLiteral("Edit1"), nullptr, QStringLiteral("INSTRUCAO"));
    cheque->AddRow(S("Instrução"), instrucao);
    auto *agencia = new DBEdit(cheque, QStringLiteral("dbAgFornCheque"), nullptr, QStringLiteral("CODIGO_AGENCIA_FORNECEDOR"));
    auto *digito = new DBEdit(cheque, QStringLiteral("dbDigAgFornCheque"), nullptr, QStringLiteral("DIGITO_AGENCIA_FORNECEDOR"));
    cheque->AddRow(S("Agência"), Linha(cheque, {agencia, digito}));
    hora(cheque, "Label4", "AdrockDBDateTimeEdit2");

    auto *bancoDda = new DBEdit(dda, QStringLiteral("DBEdit115"), nullptr, QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
    auto *pesquisaDda = new SpeedButton(dda, QStringLiteral("SpeedButton4"), QStringLiteral("..."), S("Pesquisa Banco"));
    dda->AddRow(S("Banco"), Linha(dda, {bancoDda, pesquisaDda}));
    LigaTeclaF3(bancoDda, pesquisaDda);
    // This editor's exit also decides whether Panel14, built further down, is shown;
    // BancoFornecedorExit recognises it by its name.
    bancoDda->OnExit = [this](QObject *s) { BancoFornecedorExit(s); };
    pesquisaDda->OnClick = [this, bancoDda](QObject *) { PesquisaBancoFornecedor(bancoDda); };
    contaNaPagina(dda, QStringLiteral("Dda"));
    AoSairDoGrupo(grupo(dda, "cxDBRadioGroup10", "Tipo Conta", {S("1 - Conta Corrente"), S("2 - Poupança")}, "TIPO_CONTA",
                        {QStringLiteral("1"), QStringLiteral("2")}),
                  [this](QObject *s) { cxDBRadioGroup10Exit(s); });
    grupo(dda, "cxDBRadioGroup18", "Tipo Documento", TiposDocumento, "TIPO_DOCUMENTO", TiposDocumento);
    Campo(dda, S("DBEditRastreamento"), S("Código Rastreamento"), S("CODIGO_RASTREAMENTO"));
    auto *detalhes = new Panel(dda, QStringLiteral("Panel14"));
    dda->AddRow(detalhes);
    Campo(detalhes, S("DBEditMoeda"), S("Moeda"), S("MOEDA"));
    Campo(detalhes, S("DBEditCampoLivre"), S("Campo Livre"), S("CAMPO_LIVRE"));
    Campo(detalhes, S("DBEditDigitoCodigoBarra"), S("Dígito Código Barra"), S("DIGITO_CODIGO_BARRA"));
    Campo(detalhes, S("DBEditReconhecimentoDivida"), S("Reconhecimento Dívida"), S("RECONHECIMENTO_DIVIDA"));
    Campo(detalhes, S("DBEditCodigoMotivoAlegacao"), S("Código Motivo Alegação"), S("CODIGO_MOTIVO_ALEGACAO"));
    return credito;
}

const PaginaDeCombo *TF_Titulo_Pagar_Detalhe_Modalidade::paginaDeComboDaLinha() const
{
    if (!MainTable || !MainTable->Active())
        return nullptr;
    // Finds the combo page of the row's bank, or null for banks without one. Bradesco has more
    // than one layout, so its bank number is not enough: the page must be the one requiring the
    // other layout.
    const int banco = MainTable->FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).AsString().trimmed().toInt();
    const PaginaBanco *p = PaginaDoBanco(banco, leiaute_pagfor);
    if (!p)
        return nullptr;
    if (p->Banco == 399)
        return &PaginaHsbc();
    if (p->Banco == 237 && p->Exige == PaginaBanco::Leiaute::OutroLeiaute)
        return &PaginaBradescoArquivo();
    return nullptr;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ComboEscolhido(const PaginaDeCombo &P)
{
    // The address comparison drops a choice made on a page that is not the current row's.
    if (!editando() || paginaDeComboDaLinha() != &P)
        return;
    // Bradesco's entry is found by a layout other than CNAB 240, so one is passed to reach the
    // file-transfer page; HSBC needs no layout.
    const PaginaBanco &pagina = *PaginaDoBanco(P.Banco, P.Banco == 237 ? QStringLiteral("CNAB 500") : QString());
    auto *lista = PageControl1->findChild<QComboBox *>(S(P.Lancamento));
    const QString codigo = CodigoDaForma(pagina, lista->currentText());
    if (codigo.isEmpty())
        return;
    // Written before the entry rules run, because they read the form from the row through the
    // adapter.
    escreve("MODALIDADE_PAGAMENTO", Variant(codigo));
    AlvoJanela a(*this);
    AplicaEntrada(a, P, true);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BancoCobrancaExit(QObject *Sender)
{
    if (!editando())
        return;
    auto *editor = qobject_cast<QLineEdit *>(Sender);
    const MembroCobranca *m = nullptr;
    // The editor's name tells which bank's collection page was left. A sender that is not in the
    // table, or is null, ends the method without changes.
    for (const MembroCobranca &x : MembrosCobranca())
        if (editor && editor->objectName() == QLatin1String(x.Editor))
            m = &x;
    if (!m)
        return;
    AlvoJanela a(*this);
    QString novo = NovoCodBanco.isNull() ? QString() : NovoCodBanco.toString();
    // A lookup error goes on to the user on the pages flagged Avisada; on the others it counts as
    // a bank not found. The flag is copied into the lambda.
    const NomeDoBanco nome = [avisada = m->Avisada](const QString &c) -> std::optional<QString> {
        try {
            return NomeBancoCadastrado(c);
        } catch (const Exception &) {
            if (avisada)
                throw;
            return std::nullopt;
        }
    };
    const TipoCodBarPadrao padrao = [this](const QString &c) { return int(RetornaTipoCodBarPadrao(c.trimmed().toDouble())); };
    const ResultadoCobranca r = SaidaBancoCobranca(a, m->Avisada, editor->text(), novo, nome, padrao);
    // The rules work with a string, so an empty result goes back to null, the form in which an
    // absent bank is held in the member.
    NovoCodBanco = novo.isEmpty() ? Variant() : Variant(novo);
    if (auto *rotulo = PageControl1->findChild<QLabel *>(QString::fromLatin1(m->Rotulo)))
        rotulo->setText(r.Rotulo);
    // Unlike the credit exit, this one does not abort after the message: the focus returns to the
    // editor and the rest of the exit still runs.
    if (!r.Saida.Mensagem.isEmpty()) {
        Dialogs::MessageDlg(r.Saida.Mensagem, MsgDlgType::Error, mbOK);
        if (podeFocar(editor))
            editor->setFocus();
    }
    // The collection page's exit ends in its bar-code type's.
    if (const PaginaBoleto *b = PaginaBoletoDoBanco(m->Banco, m->Cnab240); b && paginaBoleto() == b)
        tipoCodBarExit(*b);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AdrockRadioGroup2Click(QObject *)
{
    // Option 1 is "D", same holder, and shows AdrockRadioGroup4; "C" or no choice shows
    // AdrockRadioGroup3. Both groups write the same column, so just one of them is offered at a
    // time.
    auto *tipo = PageControl1->findChild<RadioGroup *>(QStringLiteral("AdrockRadioGroup2"));
    const bool mesmaTitularidade = tipo && tipo->ItemIndex() == 1;
    for (const auto &[nome, visivel] : {std::pair{"AdrockRadioGroup3", !mesmaTitularidade}, std::pair{"AdrockRadioGroup4", mesmaTitularidade}})
        if (QWidget *w = PageControl1->findChild<QWidget *>(QString::fromLatin1(nome)))
            w->setVisible(visivel);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AdrockRadioGroup2Exit(QObject *)
{
    // A purpose already chosen is respected, and then the focus is left alone too.
    if (!editando() || !linha().FieldByName(QStringLiteral("FINALIDADE_DOC")).AsString().trimmed().isEmpty())
        return;
    // "1" exists in both purpose groups, so the proposal is valid whether the row is "C" or "D".
    // The focus then goes to whichever group is shown.
    escreve("FINALIDADE_DOC", Variant(QStringLiteral("1")));
    QWidget *tres = PageControl1->findChild<QWidget *>(QStringLiteral("AdrockRadioGroup3"));
    QWidget *quatro = PageControl1->findChild<QWidget *>(QStringLiteral("AdrockRadioGroup4"));
    QWidget *alvo = tres && !tres->isHidden() ? tres : quatro;
    if (podeFocar(alvo))
        alvo->setFocus();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AdrockRadioGroup3Exit(QObject *)
{
    if (!editando())
        return;
    const QString conta = linha().FieldByName(QStringLiteral("TIPO_CONTA")).AsString().trimmed();
    // Two-digit types belong to this page and are kept. An empty type, or a "1" or "2" from the
    // credit or DDA page, becomes "01": a row with "13" stays as it is, one with "2" is changed.
    if (!conta.isEmpty() && conta != QLatin1String("1") && conta != QLatin1String("2"))
        return;
    escreve("TIPO_CONTA", Variant(QStringLiteral("01")));
    QWidget *tipo = PageControl1->findChild<QWidget *>(QStringLiteral("AdrockDBRadioGroup1"));
    if (podeFocar(tipo))
        tipo->setFocus();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AdrockDBDateTimeEdit4Exit(QObject *)
{
    if (!editando())
        return;
    // Anything other than "C" or "D" is replaced by "C", since the column is a free field and may
    // hold text that matches no option. The focus moves to the group in both cases.
    const QString tipo = linha().FieldByName(QStringLiteral("CAMPO_LIVRE")).AsString();
    if (tipo != QLatin1String("C") && tipo != QLatin1String("D"))
        escreve("CAMPO_LIVRE", Variant(QStringLiteral("C")));
    QWidget *grupo = PageControl1->findChild<QWidget *>(QStringLiteral("AdrockRadioGroup2"));
    if (podeFocar(grupo))
        grupo->setFocus();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::cxDBRadioGroup10Exit(QObject *)
{
    QWidget *documento = PageControl1->findChild<QWidget *>(QStringLiteral("cxDBRadioGroup18"));
    // The document type is proposed just while its group is offered; isHidden looks at the group's
    // own flag, not at that of its containers.
    if (!editando() || !documento || documento->isHidden())
        return;
    if (linha().FieldByName(QStringLiteral("TIPO_DOCUMENTO")).AsString().trimmed().isEmpty())
        escreve("TIPO_DOCUMENTO", Variant(QStringLiteral("01")));
    if (podeFocar(documento))
        documento->setFocus();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FinalidadeHsbcExit(QObject *)
{
    // Proposes "20" while the service type is blank; a value already chosen is kept, so leaving
    // several of the fields in turn does no harm.
    if (editando() && linha().FieldByName(QStringLiteral("FINALIDADE_DOC")).AsString().trimmed().isEmpty())
        escreve("FINALIDADE_DOC", Variant(QStringLiteral("20")));
}

// --- Citibank's branch ----------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::psqFilialCitiBankClick(QObject *)
{
    // The focus goes to the branch editor before the search, so the name label is refreshed by
    // dbeFilialCitiBankExit when that editor is left. The result field is 1 here, and the search
    // is not by word.
    const Variant filial = pesquisa(componente("dbeFilialCitiBank"), SQL_FilialCitiBank, 1, false);
    if (filial.isNull())
        return;
    if (!editando())
        MainTable->Edit();
    escreve("CODIGO_FILIAL", Variant(filial.toString()));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankExit(QObject *)
{
    auto *rotulo = PageControl1->findChild<QLabel *>(QStringLiteral("lblFilialCitiBank"));
    if (!rotulo || !MainTable)
        return;
    const QString codigo = linha().FieldByName(QStringLiteral("CODIGO_FILIAL")).AsString();
    // An empty code clears the label, so the name of a former branch does not remain beside it.
    if (codigo.isEmpty()) {
        rotulo->clear();
        return;
    }
    Query q(QStringLiteral("Data_Base"));
    // Wraps the search's own select, so the name shown comes from the same list the user picks
    // from. That select must therefore expose columns aliased "Código" and "Filial". A code not in
    // the list leaves the label empty and raises no message.
    q.SQL.SetText(QStringLiteral("SELECT *\n  FROM (%1) F\n WHERE F.\"Código\" = :codigo_filial").arg(SQL_FilialCitiBank));
    q.ParamByName(QStringLiteral("codigo_filial")).SetAsString(codigo);
    q.Open();
    rotulo->setText(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("Filial")).AsString());
}
