// The point-of-sale operations of a SAT coupon (CF-e): issue, re-send and
// cancel through the till's SAT (SAT.h).
#include "fiscaldocs/pos/OperacoesNFCe.h"

#include "fiscaldocs/pos/OperacoesNFCeSQL.h"
#include "fiscaldocs/pos/SAT.h"
#include "fiscaldocs/pos/TX2NFCeSQL.h"

#include "platform/db/Query.h"
#include "platform/types/Exception.h"

// Issues one CF-e and logs each step on the till's tape. Failures inside the try do not reach the
// caller as exceptions: they become the returned description, so callers have to look at situacao
// to know how the send ended. The closing lines of the tape are written on success and on failure
// alike.
TRetornoManager TOperacoesNFCe::EnviarCFeSAT(double idCupom, FitaNFCe *fita, const FormaEmissaoPDV &forma, TTipoEnvioNFCe)
{
    // Both live outside the try: the record is returned after a failure too, and the handler needs
    // sat to clean the message.
    TRetornoManager retorno;
    std::unique_ptr<TSAT> sat;
    try {
        const TravaCupomPDV trava(idCupom);
        sat = std::make_unique<TSAT>(idCupom, tipoConexao_);
        sat->imprimeArquivo = imprimeArquivo;
        linha(fita, idCupom, QString());
        linha(fita, idCupom, SeparadorFita);
        linha(fita, idCupom, QStringLiteral("Início do Envio da CFe ao SAT"));
        linha(fita, idCupom, QStringLiteral(" "));
        // One CF-e per coupon: only a coupon in typing is issued, by one till.
        if (!trava.obtida())
            throw Exception(CupomEmEnvioNoutroCaixa);
        // This has to succeed before anything goes to the SAT; a false result ends the send with
        // the message below.
        if (!reservaEnvio(idCupom))
            throw Exception(QStringLiteral("Atenção! Somente é permitido enviar CFe em Digitação!\rUtilize o botão reenviar caso "
                                           "tenha CFe em Processamento."));

        auto dados = comando(TX2NFCeSQL::DadosCupom, tipoConexao_);
        dados->ParamByName(QStringLiteral("P_ID_CUPOM")).SetAsFloat(idCupom);
        dados->Open();
        // A coupon for which the query gives no row counts as having no CST 900 item.
        const int existeCst900 = dados->IsEmpty() ? 0 : dados->FieldByName(QStringLiteral("existe_cst900")).AsInteger();

        linha(fita, idCupom, QStringLiteral("   Enviando arquivo..."));
        TNFCe cupom;
        cupom.id_cupom = idCupom;
        cupom.TipoEnvio = TTipoEnvioNFCe::TeCFE;
        retorno = sat->enviarCFESat(existeCst900, cupom, fita);
        linha(fita, idCupom, QStringLiteral("   Aguardando retorno do SAT..."));
        linha(fita, idCupom, QStringLiteral("   Processando retorno do SAT..."));
        // Without a contingency form (codigo 1) only A is shown as a success. In any other form R
        // and C are too: codigo 9 with R is logged in the success colour, codigo 9 with P in the
        // failure colour.
        const QString &s = retorno.situacao;
        if (s == QLatin1String("A"))
            linha(fita, idCupom, QStringLiteral("   Autorizado o uso da CFe"), CorLogSucesso, true);
        else if (forma.codigo == 1 || (s != QLatin1String("R") && s != QLatin1String("C")))
            linha(fita, idCupom, QStringLiteral("   ") + retorno.descricaoRetorno, CorLogFalha, true);
        else
            linha(fita, idCupom, QStringLiteral("   ") + retorno.descricaoRetorno, CorLogSucesso, true);
        // A printing failure is only logged. The record keeps its situation, so an issued coupon
        // whose print failed still returns A.
        if (!sat->erroImpressao().isEmpty())
            linha(fita, idCupom, QStringLiteral("   ") + sat->erroImpressao(), CorLogFalha, true);
    } catch (const std::exception &e) {
        // sat is still null when the lock or the TSAT constructor threw; then there is no object
        // to filter the text and it is used as it came.
        const QString mensagem = sat ? sat->semSegredos(QString::fromUtf8(e.what())) : QString::fromUtf8(e.what());
        linha(fita, idCupom, QStringLiteral("   ") + mensagem, CorLogFalha, true);
        retorno.descricaoRetorno = mensagem;
    }
    estilo(fita, CorLogPasso, false);
    linha(fita, idCupom, QStringLiteral(" "));
    linha(fita, idCupom, QStringLiteral("Término do Envio da CFe ao SAT"));
    linha(fita, idCupom, SeparadorFita);
    return retorno;
}

bool TOperacoesNFCe::ReenviarCFe(double idCupom, FitaNFCe *fita, const FormaEmissaoPDV &forma, const QString &usuario,
                                 TTipoEnvioNFCe)
{
    auto cupom = comando(OperacoesNFCeSQL::Cupom, tipoConexao_);
    // Written in plain digits: the default number format would turn 12345678 into 1.23457e+07 and
    // the id would be lost.
    cupom->ParamByName(QStringLiteral("id_cupom")).SetAsString(QString::number(idCupom, 'f', 0));
    cupom->Open();
    if (cupom->IsEmpty())
        throw Exception(QStringLiteral("Cupom %1 não encontrado.").arg(idCupom, 0, 'f', 0));
    // Stays in scope to the end of the method, including the call to EnviarCFeSAT, which takes a
    // second one on the same coupon. The lock must therefore be one its own session can take
    // again, as PostgreSQL's session advisory locks are.
    const TravaCupomPDV trava(idCupom);
    if (!trava.obtida()) {
        linha(fita, idCupom, QStringLiteral("   ") + CupomEmEnvioNoutroCaixa, CorLogFalha, true);
        return false;
    }
    {
        // The block ends this TSAT before EnviarCFeSAT creates its own for the same coupon.
        TSAT sat(idCupom, tipoConexao_);
        TRetornoManager r;
        bool encontrado = true;
        try {
            r = sat.ConsultarCFeSAT(usuario);
        } catch (const TRegistroNaoEncontrado &) {
            // Not found is an answer here, not a failure: it alone leads on to a new issue. This
            // handler must stay ahead of the general one, since handlers are tried in order.
            encontrado = false;
        } catch (const std::exception &e) {
            // Unlike in EnviarCFeSAT, a failed consult is thrown to the caller, and nothing is
            // issued while the SAT's answer is unknown.
            throw Exception(sat.semSegredos(QString::fromUtf8(e.what())));
        }
        if (encontrado && (r.situacao == QLatin1String("A") || r.situacao == QLatin1String("C"))) {
            linha(fita, idCupom, QStringLiteral("Atualização realizada!"));
            linha(fita, idCupom, r.descricaoRetorno);
            // True means the coupon was brought up to date, which includes finding it cancelled;
            // the return at the end is true only for A.
            return true;
        }
        // The SAT holds the coupon in a status it does not tell as issued or
        // cancelled: it is never issued again on that, only on its not-found.
        if (encontrado) {
            linha(fita, idCupom, QStringLiteral("   O SAT respondeu o cupom com o status ") + sat.Stat()
                                     + QStringLiteral(": ele fica como está até o SAT informar emitido ou cancelado."),
                  CorLogFalha, true);
            return false;
        }
        // The SAT's word that it holds no such coupon: the state rules reopen
        // it (only from P, never one with an authorisation stored).
        LeituraEdoc semCupom;
        semCupom.classe = ClasseResposta::NaoMantido;
        semCupom.motivo = QStringLiteral("O Cupom Consultado não foi encontrado no SAT.");
        // Must run before the send below, which accepts a coupon only in typing.
        sat.aplica(OperacaoEdoc::Resolve, semCupom, usuario);
    }
    return EnviarCFeSAT(idCupom, fita, forma, TTipoEnvioNFCe::TeCFE).situacao == QLatin1String("A");
}

void TOperacoesNFCe::CancelarCFe(double idCupom, const QString &chave, const QString &justificativa, FitaNFCe *fita,
                                 const QString &usuario, TTipoEnvioNFCe)
{
    // The caller's document type is ignored; the shared cancellation is told it is a CF-e.
    CancelarNFCe(idCupom, chave, justificativa, fita, usuario, TTipoEnvioNFCe::TeCFE);
}
