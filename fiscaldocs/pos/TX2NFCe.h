#pragma once

#include "host_api/PontoVendaNFCe.h"

#include <QString>
#include <QStringList>

#include <functional>

class ClienteEdoc;

// One coupon while its text is built and sent.
struct TNFCe {
    double id_cupom = 0;
    QStringList NFCe; // the text's lines
    QString chave_acesso;
    QString situacao;
    QString descricao_situacao;
    TTipoEnvioNFCe TipoEnvio = TTipoEnvioNFCe::teNFCE;
};

// What the caller gives the builder.
struct ContextoTX2NFCe {
    // The environment label's text, as shown; may be empty.
    QString ambiente;
    // The gateway client: asked for the NFC-e status's environment when
    // `ambiente` is empty. Null: an empty environment counts as "P".
    ClienteEdoc *cliente = nullptr;
    // Where the payment-code gate writes its red line.
    std::function<void(const QString &texto, int cor)> registraLinha;
};

// The coupon's text (NFC-e, or the NF-e of the same coupon): "INCLUIR", the
// header, the totals, the items, the payment parts "YA" and "YB", the till's
// printer, the e-mail lines, "SALVAR" and, for layout 3.10, the change after
// it. The coupon's statements run on the point-of-sale connection, the
// intermediary's on the main database. Payment codes 16 to 19 before their
// date write the red line and end in Abort.
void GerarTX2NFCe(TNFCe &cupom, const ContextoTX2NFCe &contexto);

// The coupon's document model code (KAVRO_PDV.MODELO_DOCUMENTO_EFD), "65"
// when it has none.
QString modeloDocumentoCupom(double idCupom);

// The e-mail lines of a coupon's text.
QStringList LinhasEmailNFCe(const QString &email, TTipoEnvioNFCe tipo);
