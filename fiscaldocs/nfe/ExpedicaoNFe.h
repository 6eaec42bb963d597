#pragma once

#include "foundation/reports/U_Notificacoes.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// What the document manager does for the invoices of a shipping list once
// they are sent: the carrier e-mail (which invoices each carrier takes) and
// the expedition file of each customer in the layout the customer chose.
// Nothing is mailed here: the messages are queued as notification rows
// (notificar) for the outside mail service.

namespace expedicao {

// ---- Carrier e-mail ------------------------------------------------------

// One outgoing invoice of a shipping list, as the carrier message lists it.
struct NotaTransportadora
{
    double romaneio = 0;
    double transportadora = 0;
    QString pedido;
    QString nota;
    QDate emissao;
    QString chaveAcesso;
    QString pesoBruto;
    QString valorTotal;
};

// The invoice list of one message and the shipping list and carrier it is for.
struct MensagemTransportadora
{
    double romaneio = 0;
    double transportadora = 0;
    QString listaNotas;
};

// An invoice's block in a carrier message (CR LF line ends).
QString blocoNotaTransportadora(const NotaTransportadora &nota);

// Splits the lines (in order) into messages: each holds the invoices of one
// shipping list, ten at most; a list that goes on past ten ends its message
// with "CONTINUE..." and continues in the next.
QList<MensagemTransportadora> mensagensTransportadora(const QList<NotaTransportadora> &notas);

// The carrier's template and addresses for one message.
struct DadosEmailTransportadora
{
    QString assunto;
    QString mensagem;
    double idProcesso = 0;
    QString remetente;
    QString razaoSocialEmpresa;
    QString razaoSocialTransportadora;
    QString placaVeiculo;
    QStringList destinos;
};

// Subject and message of a carrier message with its placeholders filled
// (ignoring case) and one notification per address, keyed by the invoice
// `chave` of the company.
TListaNotificacoes notificacoesTransportadora(const MensagemTransportadora &mensagem,
                                              const DadosEmailTransportadora &dados, const QString &chave,
                                              double codigoEmpresa);

// Queues every message of a run in one go (notificar): when any row fails,
// nothing is queued and the failure is shown. False when there is nothing to
// queue. `dadosDe` gives each message's template and addresses.
bool enfileirarMensagensTransportadora(
    const QList<MensagemTransportadora> &mensagens,
    const std::function<DadosEmailTransportadora(const MensagemTransportadora &)> &dadosDe, const QString &chave,
    double codigoEmpresa);

// ---- Expedition file ------------------------------------------------------

// One field of a layout as the data query names it: its description (the
// column's name), its mask and whether the column holds a floating-point
// number.
struct CampoExpedicao
{
    QString descricao;
    QString mascara;
    bool numerico = false;
};

// A value that cannot be written with its field's mask. `campo` reads
// "<position> - <name>".
struct ErroFormatoExpedicao
{
    QString campo;
    QString mensagem;
};

// Number by an Oracle-style number mask (9: optional digit, 0: digit shown,
// "," or "." the decimal point): 12.5 by "999999,00" gives "12,50", 123 by
// "0000000000" gives "0000000123". Throws a text on a mask it cannot read or
// a number too wide for it.
QString formatarNumero(const QString &mascara, double numero);
// The value right-padded with blanks or cut to the mask's length (a single
// blank stands for an empty value).
QString formatarTexto(const QString &mascara, const QString &valor);
// A "dd/mm/yyyy hh:mm:ss" text written by an Oracle-style date mask
// ("HH24:MI", "DD/MM/YYYY"; "," stands for ".").
QString formatarData(const QString &texto, const QString &mascara);

// The extension of a layout type's file: ".txt" for F, P, I and T, ".json"
// for J, ".csv" for E; none for any other letter (nothing is written).
QString extensaoLayout(const QString &tipo);

// The file's bytes for the layout type, the fields in layout order and the
// rows of the data query (one value per field; a null QVariant is a null
// column). No value for a type that writes nothing. Throws
// ErroFormatoExpedicao naming the field that could not be written.
std::optional<QByteArray> arquivoExpedicao(const QString &tipo, const QList<CampoExpedicao> &campos,
                                           const QList<QList<QVariant>> &linhas);

// The file's message to each of the customer's invoicing addresses, the file
// attached to each; "<NUMERO_PEDIDO>" in subject and message becomes the order.
struct DadosEmailExpedicao
{
    QString assunto;
    QString mensagem;
    QString remetente;
    QString numeroPedido;
    QStringList enderecos;
};
TListaNotificacoes notificacoesExpedicao(const DadosEmailExpedicao &dados, const QString &caminhoArquivo,
                                         double idNotaFiscal, double codigoEmpresa);

} // namespace expedicao
