# Hand-laid expected lines of the Santander demo batch 2401.
from golden_comum import *

CONV = '00332271000987654321'
CODIGO = N('987654321', 20)
CONTA = (53,'02271'),(58,'0'),(59,'000013000456'),(71,'7'),(72,' '),(73,EMP)
lines = [L((1,'033'),(4,'0000'),(8,'0'),(9,B(9)),(18,'2'),(19,CNPJ),(33,CONV),*CONTA,(103,X('Banco Santander',30)),
           (133,B(10)),(143,'1'),(144,'17122026'),(152,'103000'),(158,'000051'),(164,'060'),(167,'00000'),(172,B(20)),
           (192,B(20)),(212,B(29)))]
def HL(n, ts, ff, ver):
    return L((1,'033'),(4,N(n,4)),(8,'1'),(9,'C'),(10,ts),(12,ff),(14,ver),(17,' '),(18,'2'),(19,CNPJ),(33,CONV),*CONTA,
             (103,B(40)),(143,X('RUA DA CONSOLACAO, 1500',30)),(173,'00000'),(178,B(15)),(193,X('SAO PAULO',20)),
             (213,'01301'),(218,'100'),(221,'SP'),(223,B(18)))
def ab(n, s, seg): return (1,'033'),(4,N(n,4)),(8,'3'),(9,N(s,5)),(14,seg)
def A(n, s, camara, conta, nome, seu, valor, info=''):
    return L(*ab(n,s,'A'),(15,'0'),(16,'00'),(18,camara),(21,conta),(44,X(nome,30)),(74,X(seu,20)),(94,'21122026'),
             (102,'BRL'),(105,Z(15)),(120,N(valor,15)),(135,Z(20)),(155,Z(8)),(163,N(valor,15)),(178,X(info,40)),
             (218,B(12)),(230,'0'),(231,B(10)))
def Bs(n, s, tipo, insc, end, bairro, cidade, cep, uf, venc, nominal, abat='0', multa='0'):
    return L(*ab(n,s,'B'),(15,B(3)),(18,tipo),(19,insc),(33,X(end,30)),(63,B(5)),(68,B(15)),(83,X(bairro,15)),
             (98,X(cidade,20)),(118,cep),(126,uf),(128,venc),(136,N(nominal,15)),(151,N(abat,15)),(166,Z(15)),
             (181,Z(15)),(196,N(multa,15)),(211,'1030'),(215,B(11)),(226,'0183'),(230,'0'),(231,B(10)))
RECEITA = ('2',Z(14),'ESPLANADA DOS MINISTERIOS','ZONA CIVICO','BRASILIA','70048900','DF','21122026')
def TL(n, qt, soma):
    return L((1,'033'),(4,N(n,4)),(8,'5'),(9,B(9)),(18,N(qt,6)),(24,N(soma,18)),(42,Z(18)),(60,Z(6)),(66,B(165)),
             (231,B(10)))
def Nn(n, seu, valor, info):
    return L(*ab(n,1,'N'),(15,'0'),(16,'00'),(18,X(seu,20)),(38,CODIGO),(58,'Valtrino Alimentos São Paulo L'),
             (88,'21122026'),(96,N(valor,15)),(111,info),(231,B(10)))
def tributo(n, seu, valor, info, multa='0'):
    lines.append(Nn(n,seu,valor,info))
    lines.append(Bs(n,2,*RECEITA,valor,multa=multa))
    lines.append(TL(n,4,valor))

# Lote 1: credits (01): to a Santander account with the payment note, and a
# title with rebate 5.00 and the daily discount 0.25 for the 6 days from today
# to its due date 23/12: nominal 306.50 in segment B, 300.00 paid in A.
lines.append(HL(1,'20','01','031'))
lines.append(A(1,1,'000','033'+'00101'+' '+'000000300123'+'4'+' ','MARIA OLIVEIRA','7301','8990','Reembolso de despesas'))
lines.append(Bs(1,2,'1','00098765432100','RUA NOVE, 9','CENTRO','SOROCABA','18010000','SP','21122026','8990'))
lines.append(A(1,3,'018','341'+'01500'+' '+'000000023456'+'7'+' ','DISTRIBUIDORA AURORA LTDA','7302','30000'))
lines.append(Bs(1,4,'2','44555666000181','AVENIDA BRASIL, 250','CENTRO','CAMPINAS','13010050','SP','23122026','30650','500'))
lines.append(TL(1,6,'38990'))
# Lote 2: identified OCT (35), segment I: the agreement's last nine digits.
lines.append(HL(2,'20','35','030'))
lines.append(L(*ab(2,1,'I'),(15,'0'),(16,'00'),(18,B(15)),(33,EMP40),(73,X('OCT identificada',40)),(113,N('50000',15)),
               (128,'21122026'),(136,X('7303',20)),(156,CODIGO),(176,'987654321'),(185,B(46)),(231,B(10))))
lines.append(TL(2,3,'50000'))
# Lote 3: a utility bill (11), segment O alone.
lines.append(HL(3,'98','11','010'))
lines.append(L(*ab(3,1,'O'),(15,'0'),(16,'00'),(18,'83660000002456700481000012345678926122026172'),
               (62,X('Companhia de Energia Paulista',30)),(92,'21122026'),(100,'21122026'),(108,N('24567',15)),
               (123,X('7305',20)),(143,CODIGO),(163,B(68)),(231,B(10))))
lines.append(TL(3,3,'24567'))
# Lotes 4-10: tributes, each segment N followed by segment B. DARF and DARF
# Simples are dated by the payment date; the vehicle taxes carry the new
# RENAVAM, option "5" for licensing and DPVAT, "1" in 163 for licensing.
lines.append(HL(4,'98','16','010'))
tributo(4,'7306','345678',X('0561',6)+'02'+CNPJ+'16'+'21122026'+'12345678901234567'+N('345678',15)+Z(15)+Z(15)
        +'21122026'+B(18),multa='1250')
lines.append(HL(5,'98','17','010'))
tributo(5,'7307','120000',X('2100',6)+'01'+CNPJ+'17'+'112026'+N('120000',15)+Z(15)+Z(15)+B(45))
lines.append(HL(6,'98','18','010'))
tributo(6,'7308','81234',X('6106',6)+'02'+CNPJ+'18'+'21122026'+N('15000000',15)+'0000054'+N('81234',15)+Z(15)+Z(15)
        +B(21))
lines.append(HL(7,'98','22','010'))
tributo(7,'7309','189040',X('0462',6)+'02'+CNPJ+'22'+'21122026'+'110042490114'+N('1234567',13)+'112026'+N('3',13)
        +N('189040',15)+Z(14)+Z(14)+' ')
lines.append(HL(8,'98','25','010'))
tributo(8,'7310','143210',X('1503',6)+'02'+CNPJ+'25'+'2026'+'001234567'+'SP'+'35503'+'ABC1234'+'1'+' '
        +'000123456789'+B(55))
lines.append(HL(9,'98','26','010'))
tributo(9,'7311','16022',X('2011',6)+'02'+CNPJ+'26'+'2026'+'098765432'+'SP'+'35503'+'XYZ9K88'+'5'+'1'+Z(12)+B(55))
lines.append(HL(10,'98','27','010'))
tributo(10,'7312','6369',X('3001',6)+'02'+CNPJ+'27'+'2026'+'123456789'+'SP'+'35503'+'ABC1234'+'5'+' '+Z(12)+B(55))
# Lote 11: Santander slip (30): J and J-52.
lines.append(HL(11,'98','30','030'))
lines.append(L(*ab(11,1,'J'),(15,'0'),(16,'00'),(18,'03395166700000700009123456700000001234560101'),
               (62,X('Transportes Boa Viagem Ltda',30)),(92,'21122026'),(100,N('70000',15)),(115,Z(15)),(130,Z(15)),
               (145,'21122026'),(153,N('70000',15)),(168,N('70000',15)),(183,X('7304',20)),(203,CODIGO),(223,B(2)),
               (225,B(6)),(231,B(10))))
lines.append(L(*ab(11,2,'J'),(15,' '),(16,'00'),(18,'52'),(20,'2'+'011222333000181'+EMP40),
               (76,'2'+'077888999000181'+X('TRANSPORTES BOA VIAGEM LTDA',40)),(132,'2'+Z(15)+B(40)),(188,B(53))))
lines.append(TL(11,4,'70000'))
lines.append(L((1,'033'),(4,'9999'),(8,'9'),(9,B(9)),(18,'000011'),(24,'000046'),(30,B(211))))
assert len(lines) == 46
grava('santander_lote_2401.TXT', lines)
