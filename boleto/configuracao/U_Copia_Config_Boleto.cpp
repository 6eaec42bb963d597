/*
 * Copies a bar-code type to the bank typed or looked up in the editor. Both ways of choosing end
 * in edtBancoExit, which shows the bank's name for information only. The OK handler reads the
 * editor again, checks that the bank exists and runs CopiaTipoCodBar in a transaction that it
 * commits or rolls back. idTipoCodBarOrigem must be set before OK, as it names the type to copy.
 */
#include "boleto/configuracao/U_Copia_Config_Boleto.h"

#include "boleto/configuracao/ConfigBoleto.h"
#include "boleto/configuracao/ConfigBoletoSQL.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/db/Database.h"
#include "platform/types/Exception.h"

#include <QIntValidator>

TF_Copia_Config_Boleto *F_Copia_Config_Boleto = nullptr;

namespace {

// Looks the name up by bank code; an unknown code gives an empty text, which blanks the label.
QString nomeBanco(int codigo)
{
    const Variant nome = RetornaValorCampo(QStringLiteral("KAVRO_FIN.BANCO"), QStringLiteral("NOME"),
                                           QStringLiteral("CODIGO_BANCO"), QString(), QString::number(codigo));
    return nome.isNull() ? QString() : nome.toString();
}

} // namespace

TF_Copia_Config_Boleto::TF_Copia_Config_Boleto(QWidget *Owner) : TFilter(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Copia_Config_Boleto"));
    SetCaption(QStringLiteral("Copiar Configuração do Boleto de um Banco para Outro"));
    L_BancoOrigem = new Label(Client(), QStringLiteral("L_BancoOrigem"), QString());
    Client()->AddRow(QStringLiteral("Banco Origem"), L_BancoOrigem);
    L_TipoCodBarOrigem = new Label(Client(), QStringLiteral("L_TipoCodBarOrigem"), QString());
    Client()->AddRow(QStringLiteral("Tipo CodBar"), L_TipoCodBarOrigem);
    edtBanco = new Edit(Client(), QStringLiteral("edtBanco"));
    edtBanco->setValidator(new QIntValidator(0, 9999, edtBanco));
    b_banco = new SpeedButton(Client(), QStringLiteral("b_banco"), QStringLiteral("..."));
    L_NomeBancoDestino = new Label(Client(), QStringLiteral("L_NomeBancoDestino"), QString());
    Client()->AddRow(QStringLiteral("Banco Destino"), Linha(Client(), {edtBanco, b_banco, L_NomeBancoDestino}));
    LigaTeclaF3(edtBanco, b_banco);
    b_banco->OnClick = [this](QObject *s) { b_bancoClick(s); };
    edtBanco->OnExit = [this](QObject *s) { edtBancoExit(s); };
    resize(520, 150);
}

void TF_Copia_Config_Boleto::b_bancoClick(QObject *)
{
    if (!TF_PesquisaGlobal)
        return;
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(QString::fromUtf8(ConfigBoletoSQL::PesquisaBanco));
    // The result is the second column of PesquisaBanco, CODIGO_BANCO; the first is the name being
    // searched.
    TF_PesquisaGlobal->ResultField = 2;
    TF_PesquisaGlobal->WordSearch = true;
    const Variant codigo = TF_PesquisaGlobal->Open();
    if (codigo.isNull())
        return;
    edtBanco->SetText(QString::number(codigo.toInt()));
    // Setting the text from code is not leaving the editor, so the exit handler is run by hand to
    // refresh the name.
    edtBancoExit(edtBanco);
}

void TF_Copia_Config_Boleto::edtBancoExit(QObject *)
{
    // Empty or non-numeric text converts to 0, which clears the name without a look-up.
    const int codigo = edtBanco->Text().trimmed().toInt();
    L_NomeBancoDestino->SetCaption(codigo != 0 ? nomeBanco(codigo) : QString());
}

void TF_Copia_Config_Boleto::B_OKClick(QObject *Sender)
{
    // The base's OK closes the window once this handler has run, whatever
    // its outcome.
    struct Fecha {
        TF_Copia_Config_Boleto *janela;
        QObject *sender;
        // As a destructor this runs on the normal end, on the return after a failed copy and while
        // Abort unwinds; the qualified call reaches the base instead of entering this override
        // again.
        ~Fecha() { janela->TFilter::B_OKClick(sender); }
    } fecha{this, Sender};

    const QString texto = edtBanco->Text().trimmed();
    const int destino = texto.toInt();
    // Empty text is tested apart because it would convert to 0 and be looked up as a code.
    if (texto.isEmpty()
        || RetornaValorCampo(QStringLiteral("KAVRO_FIN.BANCO"), QStringLiteral("CODIGO_BANCO"),
                             QStringLiteral("CODIGO_BANCO"), QString(), QString::number(destino))
               .isNull()) {
        Dialogs::MessageBox(QStringLiteral("Banco Destino informado (%1) não encontrado !\nInforme um Banco válido!")
                                .arg(texto),
                            QStringLiteral(".:: Advertência ::."), MsgDlgType::Warning, mbOK);
        edtBanco->setFocus();
        throw Abort();
    }
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    // Both inserts of the copy must fall in one transaction, so that a failure in the lines also
    // undoes the new type.
    if (!base.InTransaction())
        base.StartTransaction();
    try {
        CopiaTipoCodBar(base, Variant(idTipoCodBarOrigem), Variant(destino));
    } catch (const std::exception &e) {
        // A failing rollback is swallowed so that the message below still reports the copy's own
        // error.
        try {
            base.Rollback();
        } catch (const std::exception &) {
        }
        Dialogs::MessageBox(QStringLiteral("Problemas ao Copiar Tipo. Processo Cancelado!\n\n") + QString::fromUtf8(e.what()),
                            QStringLiteral(".:: Advertência ::."), MsgDlgType::Warning, mbOK);
        return;
    }
    base.Commit();
}
