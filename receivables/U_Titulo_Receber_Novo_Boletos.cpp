// The receivables list's batch of boletos for the ticked titles and its
// export of the listed titles to a comma-separated file.

#include "receivables/U_Titulo_Receber_Novo.h"

#include "boleto/emissao/U_EdocImpressaoBoleto.h"
#include "boleto/emissao/U_HomologacaoBoleto.h"
#include "boleto/titulo_receber/U_Titulo_Receber_Novo_Detalhe_Boleto.h"
#include "foundation/forms/Construtores.h"
#include "foundation/U_KAVRO.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "receivables/TituloReceberExportacao.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include <utility>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// An error's text (the product's errors give theirs in UTF-8).
QString Mensagem(const std::exception &e) { return QString::fromUtf8(e.what()); }

// Frees the global window when the scope ends.
template <class Janela> struct LiberaGlobal {
    // Holding the global by reference lets the guard be declared before the window is created: it
    // frees whatever the pointer holds when the scope ends, even after an exception.
    Janela *&global;
    ~LiberaGlobal()
    {
        // The global is set to null before Free runs, so code reached during the release no longer
        // finds the window through it. A null global is left alone.
        if (global)
            std::exchange(global, nullptr)->Free();
    }
};

} // namespace

void TF_Titulo_Receber_Novo::montaBoletoExportacao()
{
    b_Boleto = AddButton(QStringLiteral("b_Boleto"), S("&Boleto"), S("Gerar boletos dos títulos selecionados"));
    b_Boleto->OnClick = [this](QObject *s) { b_BoletoClick(s); };
    b_exportar = AddButton(QStringLiteral("b_exportar"), S("E&xportar"), S("Exportar dados"));
    b_exportar->OnClick = [this](QObject *s) { b_exportarClick(s); };
    PopupMenuLista = new PopupMenu(this, QStringLiteral("PopupMenuLista"));
    PopupMenuLista->Add(QStringLiteral("Exportar1"), S("Exportar"), {}, [this](QObject *s) { b_exportarClick(s); });
    Construtores::MenuDaGrade(this, PopupMenuLista, view_TituloReceber);
}

// --- Batch of boletos --------------------------------------------------------------------------------

int TF_Titulo_Receber_Novo::QuantidadeSelecionados()
{
    // The ticks are read through the grid's model and not by stepping the dataset, so counting
    // leaves the current title where it is.
    const DataSetModel *m = view_TituloReceber->Model();
    const Field &marca = Q_Titulo_Receber->FieldByName(QStringLiteral("check"));
    int n = 0;
    for (int linha = 0; linha < m->rowCount(); ++linha)
        n += m->ValueAt(linha, marca).toString() == QLatin1String("1");
    return n;
}

// A title counts as new when it is ticked and its QTDE_BOLETOS reads exactly "0". Three ticked
// rows with 0, 2 and 0 give 2; the row with 2 is left to the second pass of b_BoletoClick.
int TF_Titulo_Receber_Novo::QuantidadeBoletosNovos()
{
    const DataSetModel *m = view_TituloReceber->Model();
    const Field &marca = Q_Titulo_Receber->FieldByName(QStringLiteral("check"));
    const Field &boletos = Q_Titulo_Receber->FieldByName(QStringLiteral("QTDE_BOLETOS"));
    int n = 0;
    for (int linha = 0; linha < m->rowCount(); ++linha)
        n += m->ValueAt(linha, marca).toString() == QLatin1String("1") &&
             m->ValueAt(linha, boletos).toString() == QLatin1String("0");
    return n;
}

void TF_Titulo_Receber_Novo::MostraDivergenciaHomologacao()
{
    LiberaGlobal<TF_Rel_DivergenciaHomologacao> libera{F_Rel_DivergenciaHomologacao};
    F_Rel_DivergenciaHomologacao = Form::CreateForm<TF_Rel_DivergenciaHomologacao>(this);
    F_Rel_DivergenciaHomologacao->Pr_ImprimeDivergenciaHomologacao();
}

// Works in two passes: the detail window's btnNovoBoletoClick takes the titles without a boleto,
// then a loop over the saved keys shows or prints the stored ones. A title that fails in the loop
// gets an inconsistency row and the loop goes on with the next.
void TF_Titulo_Receber_Novo::b_BoletoClick(QObject *)
{
    Query &q = *Q_Titulo_Receber;
    TF_Titulo_Receber_Novo_Detalhe *detalhe = F_Titulo_Receber_Novo_Detalhe;
    // A closed list or an absent detail window ends the click without a message, since both are
    // used throughout.
    if (!q.Active() || !detalhe)
        return;
    const int selecionados = QuantidadeSelecionados();
    if (selecionados == 0) {
        Dialogs::MessageDlg(S("Nenhum título foi selecionado."), MsgDlgType::Warning, mbOK);
        return;
    }
    // The same suffix makes the whole question singular or plural: one title asks about "do boleto
    // do Título selecionado", three about "dos boletos dos Títulos selecionados".
    const QString s = selecionados > 1 ? QStringLiteral("s") : QString();
    if (Dialogs::MessageDlg(S("Confirma a geração do") + s + S(" boleto") + s + S(" do") + s + S(" Título") + s +
                                S(" selecionado") + s + S("?"),
                            MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;

    // The rows as the grid shows them, before anything moves the dataset.
    QList<Variant> chaves;
    {
        const DataSetModel *m = view_TituloReceber->Model();
        const Field &chave = q.FieldByName(QStringLiteral("CHAVE"));
        for (int linha = 0; linha < m->rowCount(); ++linha)
            chaves << m->ValueAt(linha, chave);
    }
    BoletosNovos = QuantidadeBoletosNovos();
    q.DisableControls();
    // Whatever happens: the batch flag off, the list read again (every row
    // unticked, "Gerado" up to date) and its controls back.
    struct Fim {
        TF_Titulo_Receber_Novo *lista;
        TF_Titulo_Receber_Novo_Detalhe *detalhe;
        ~Fim()
        {
            detalhe->ImpressaoBoletoPelaTelaTituloReceber = false;
            Query &q = *lista->Q_Titulo_Receber;
            // An exception leaving a destructor would end the program, so a failed reopening is
            // swallowed here and EnableControls still runs.
            try {
                q.Close();
                q.Open();
            } catch (...) {
            }
            q.EnableControls();
        }
    } fim{this, detalhe};

    detalhe->vMostrouTelaImpressaoBoleto = false;
    detalhe->vErroHomologacao = false;
    if (BoletosNovos > 0) {
        // Nothing in this block creates the window; the guard frees what the calls below may leave
        // in the global.
        LiberaGlobal<TF_Titulo_Receber_Novo_Detalhe_Boleto> libera{F_Titulo_Receber_Novo_Detalhe_Boleto};
        // Declared after the guard above and so destroyed before it: the batch flag is already off
        // when the boleto window is freed.
        struct Desliga {
            TF_Titulo_Receber_Novo_Detalhe *d;
            ~Desliga() { d->ImpressaoBoletoPelaTelaTituloReceber = false; }
        } desliga{detalhe};
        detalhe->ImpressaoBoletoPelaTelaTituloReceber = true;
        // FormShow is called directly, without showing the window, to load the detail's state for
        // the current title. With the flag on it skips the inherited FormShow and the focusing, so
        // the flag must be set first.
        detalhe->FormShow(this);
        detalhe->vErroHomologacao = false;
        detalhe->ImpressaoBoletoPelaTelaTituloReceber = true;
        detalhe->btnNovoBoletoClick(this);
    }

    // The titles that already have a boleto: shown or printed again.
    for (const Variant &chave : chaves) {
        try {
            detalhe->ImpressaoBoletoPelaTelaTituloReceber = true;
            // The loop runs over copied keys because Locate moves the dataset. A key no longer in
            // the list is passed over.
            if (!q.Locate(QStringLiteral("CHAVE"), chave))
                continue;
            if (q.FieldByName(QStringLiteral("check")).AsString() != QLatin1String("1") ||
                q.FieldByName(QStringLiteral("QTDE_BOLETOS")).AsString() == QLatin1String("0"))
                continue;
            const double titulo = chave.toDouble();
            // Reasons recorded by an earlier run are deleted first, so the title ends up with
            // those of this run alone.
            Query limpa(QStringLiteral("Data_Base"));
            limpa.SQL.SetText(S("DELETE FROM KAVRO_FIN.TITULO_RECEB_INCONSISTENCIA WHERE SEQUENCIAL_TITULO_RECEBER = :chave"));
            limpa.ParamByName(QStringLiteral("chave")).SetValue(chave);
            limpa.ExecSQL();
            if (q.FieldByName(QStringLiteral("TIPO_COBRANCA")).AsString().trimmed() != QLatin1String("CO")) {
                InsereInconsistencia(titulo, S("Somente é permitido gerar boletos para títulos de Espécie Cobrança do Tipo Cobrança!"));
                continue;
            }
            if (!q.FieldByName(QStringLiteral("DATA_BAIXA")).IsNull()) {
                InsereInconsistencia(titulo, S("Não é permitido gerar boleto de títulos liquidados!"));
                continue;
            }
            // While the flag is off, a title opens the options window; once that window has closed
            // normally, the following titles print straight away with the choice kept in
            // ImprimeVisualiza. If the window throws, the flag stays off and the next valid title
            // opens it again.
            if (!detalhe->vMostrouTelaImpressaoBoleto) {
                LiberaGlobal<TF_Titulo_Receber_Novo_Detalhe_Boleto> libera{F_Titulo_Receber_Novo_Detalhe_Boleto};
                F_Titulo_Receber_Novo_Detalhe_Boleto = Form::CreateForm<TF_Titulo_Receber_Novo_Detalhe_Boleto>(this);
                F_Titulo_Receber_Novo_Detalhe_Boleto->ImpressaoBoletoPelaTelaTituloReceber = true;
                F_Titulo_Receber_Novo_Detalhe_Boleto->setSequencialTitulo(titulo);
                F_Titulo_Receber_Novo_Detalhe_Boleto->HabilitaDesabilitaComponentes(BoletosNovos > 0);
                F_Titulo_Receber_Novo_Detalhe_Boleto->ShowModal();
                detalhe->vMostrouTelaImpressaoBoleto = true;
            } else {
                LiberaGlobal<TF_eDocImpressaoBoleto> libera{F_eDocImpressaoBoleto};
                F_eDocImpressaoBoleto = Form::CreateForm<TF_eDocImpressaoBoleto>(this);
                F_eDocImpressaoBoleto->ImpressaoBoletoPelaTelaTituloReceber = true;
                F_eDocImpressaoBoleto->Empresa = q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsFloat();
                F_eDocImpressaoBoleto->ImprimeBoletoGerado(titulo, ImprimeVisualiza == QLatin1String("V"));
            }
        } catch (const Abort &) {
        } catch (const std::exception &e) {
            InsereInconsistencia(chave.toDouble(), Mensagem(e));
        }
    }
    if (detalhe->vErroHomologacao)
        MostraDivergenciaHomologacao();
}

// --- Export ---------------------------------------------------------------------------------------------

void TF_Titulo_Receber_Novo::b_exportarClick(QObject *)
{
    // The clerk types the name of a new file (or picks one to overwrite);
    // ".csv" is appended to it below.
    const QString escolhido = Dialogs::SaveFileName(S("Exportar"), S("Todos os arquivos (*.*)|*.*"), QString());
    // An empty name means the dialog was cancelled and ends quietly; a name made of blanks is an
    // error and gets a message.
    if (escolhido.isEmpty())
        return;
    if (escolhido.trimmed().isEmpty()) {
        Dialogs::MessageDlg(S("ATENÇÃO: Escolha um arquivo de saída válido !"), MsgDlgType::Error, mbOK);
        throw Abort();
    }
    // The test comes before the export, so a closed or empty list creates no file.
    if (!Q_Titulo_Receber->Active() || Q_Titulo_Receber->IsEmpty()) {
        Dialogs::MessageDlg(S("Não há dados para serem gerados !"), MsgDlgType::Information, mbOK);
        throw Abort();
    }
    TituloReceberExportacao::ExportaCSV(*Q_Titulo_Receber, escolhido + QStringLiteral(".csv"));
    Dialogs::MessageDlg(S("Arquivo gerado !"), MsgDlgType::Information, mbOK);
}
